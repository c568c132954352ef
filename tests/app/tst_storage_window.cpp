// placeholder: being written
#include <QtTest>
class Placeholder : public QObject {
    Q_OBJECT
private slots:
    void nothingYet() {}
};
QTEST_MAIN(Placeholder)
#include "tst_storage_window.moc"
