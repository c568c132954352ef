#pragma once
// The small controls of the window besides the string grid: a coloured panel
// with a click event, a rectangle shape, and the text editor of the side panel.

#include <QColor>
#include <QPlainTextEdit>
#include <QWidget>

namespace vexilo::ui {

// A flat coloured panel; optionally framed by a 1 px black line. Setting the
// colour it already has costs nothing (no repaint is scheduled).
class Panel : public QWidget {
    Q_OBJECT

public:
    explicit Panel(QWidget *parent = nullptr);
    QColor colour() const { return colour_; }
    void setColour(QColor colour);
    void setFramed(bool framed);

signals:
    // A left button press and release inside the panel.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor colour_;
    bool framed_ = false;
    bool pressed_ = false;
};

// A filled rectangle with a 1 px frame.
class ShapeWidget : public QWidget {
    Q_OBJECT

public:
    explicit ShapeWidget(QWidget *parent = nullptr);
    void setLook(QColor fill, QColor frame, Qt::PenStyle style);
    QColor fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor fill_ = Qt::white;
    QColor frame_ = Qt::black;
    Qt::PenStyle style_ = Qt::SolidLine;
};

// The multi-line editor of the side panel. Its length is counted as the file
// will hold it, a line break as the two characters CR LF; typing (keys and
// input-method commits) and pasting stop at maxLength, and so does addLine.
// setLoadedText is not cut. Tab moves the focus on instead of typing a tab.
class Memo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit Memo(QWidget *parent = nullptr);

    void setMaxLength(int length) { maxLength_ = length; }
    int maxLength() const { return maxLength_; }
    // The text with LF line breaks and every other character as it stands
    // (toPlainText would turn a non-breaking space into a space).
    QString text() const;
    // Length with every line break counted as two characters.
    int storedLength() const;
    // Lines of the text, not counting an empty last line after a final break.
    int lineCount() const;
    // The text with CR LF line breaks, as it is saved.
    QString storedText() const;

    // Adds a line at the end, followed by a line break, cut at maxLength.
    void addLine(const QString &line);
    // Replaces the whole text (any of CR LF, CR, LF break lines); not cut.
    void setLoadedText(const QString &text);
    // Empties the editor without raising a change.
    void clearSilently();

signals:
    // The text changed by typing, pasting, adding a line or loading.
    void changed();
    void doubleClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Room left for typed or pasted text, with the selection counted as free.
    int room() const;
    // text cut to the room left, its line breaks (CR LF, CR, LF, U+2028,
    // U+2029) as LF.
    QString cutToRoom(QString text) const;
    void insertCut(const QString &text);

    int maxLength_ = 0;  // 0: no limit
    bool silent_ = false;
};

}  // namespace vexilo::ui
