// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The built main window against the layout table: every control's place,
// caption, hint, colours, font, start visibility and tab order.

#include "window_support.h"
#include "app/layout.h"
#include "app/vexilo_u.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

using namespace vexilo::ui;
using vexilo::test::ColourOf;

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void init() { form = std::make_unique<TForm1>(); }
    void cleanup() { form.reset(); }

    void window()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Судоку - Zorvex v.1"));
        QCOMPARE(form->size(), QSize(888, 570));
        QCOMPARE(form->minimumSize(), form->maximumSize());  // not resizable
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QCOMPARE(form->palette().color(QPalette::Window), QColor(255, 230, 255));
        QCOMPARE(form->font().pixelSize(), 11);
        // Centred on the screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(form->geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(form->geometry().center().y() - screen.center().y()) <= 1);
    }

    void control_data()
    {
        QTest::addColumn<int>("index");
        const auto controls = MainWindowControls();
        for (int i = 0; i < static_cast<int>(controls.size()); ++i)
            QTest::newRow(std::string(controls[static_cast<std::size_t>(i)].name).c_str()) << i;
    }

    void control()
    {
        QFETCH(int, index);
        const ControlSpec &spec = MainWindowControls()[static_cast<std::size_t>(index)];
        QWidget *widget = form->findChild<QWidget *>(Q(spec.name));
        QVERIFY(widget);
        QCOMPARE(widget, form->control(spec.name));
        QCOMPARE(widget->geometry(), QRect(spec.left, spec.top, spec.width, spec.height));
        QCOMPARE(!widget->isHidden(), spec.visible);
        QVERIFY(widget->isEnabled());
        QCOMPARE(widget->toolTip(), Q(spec.hint));
        if (auto *button = qobject_cast<QPushButton *>(widget))
            QCOMPARE(button->text(), Q(spec.caption));
        if (auto *label = qobject_cast<QLabel *>(widget))
            QCOMPARE(label->text(), Q(spec.caption));
        if (auto *panel = qobject_cast<Panel *>(widget))
            QCOMPARE(panel->colour(), ColourOf(spec.colour));
        if (auto *shape = qobject_cast<ShapeWidget *>(widget))
            QCOMPARE(shape->fill(), ColourOf(spec.colour));
        const bool takesFocus = spec.tab >= 0 && spec.kind != Kind::Tab && spec.kind != Kind::Separator &&
                                spec.kind != Kind::CandidateGrid;
        QCOMPARE(widget->focusPolicy() != Qt::NoFocus, takesFocus);

        const FontSpec &font = spec.font ? *spec.font : MainWindowSpec().font;
        QCOMPARE(widget->font().pixelSize(), font.pixelHeight);
        QCOMPARE(widget->font().bold(), font.bold);
        if (!font.windowText)
            QCOMPARE(widget->palette().color(QPalette::WindowText), ColourOf(font.colour));
    }

    // A caption set at run time shows whole: the label widens from its place,
    // a right-aligned one to the left, and every other control stays put. The
    // start caption gives the label its place back.
    void captionsShowWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("line count after a double click") << "Label1" << "0 строчек";
        QTest::newRow("ten lines") << "Label1" << "10 стр.";
        QTest::newRow("a long loaded file") << "Label1" << "12345 стр.";
        QTest::newRow("match number") << "ras" << "12";
        QTest::newRow("match count") << "ras_from" << "345";
    }

    void captionsShowWhole()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        const ControlSpec &spec = *FindControl(name.toStdString());
        const QRect place(spec.left, spec.top, spec.width, spec.height);
        auto *label = qobject_cast<Label *>(form->control(spec.name));
        QVERIFY(label);
        label->setText(caption);
        const QRect shown = label->geometry();
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(caption) <= label->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 px wide").arg(shown.width())));
        QCOMPARE(shown.top(), place.top());
        if (spec.rightAligned)
            QCOMPARE(shown.right(), place.right());
        else
            QCOMPARE(shown.left(), place.left());
        for (const ControlSpec &other : MainWindowControls())
            if (other.name != spec.name)
                QCOMPARE(form->control(other.name)->geometry(), QRect(other.left, other.top, other.width, other.height));
        label->setText(Q(spec.caption));
        QCOMPARE(label->geometry(), place);
    }

    // Under Wayland the window sits in a title bar of its own: the client
    // area unchanged below a 30 px bar, the title carried over, the keyboard
    // focus kept, and the bar's close button closing the window.
    void ownTitleBarHoldsTheWindow()
    {
        QWidget *focus = form->focusWidget();
        {
            WindowFrame frame(form.get());
            QCOMPARE(form->parentWidget(), &frame);
            QCOMPARE(form->geometry(), QRect(1, 30, 888, 570));
            QCOMPARE(frame.size(), QSize(890, 601));
            QCOMPARE(frame.minimumSize(), frame.maximumSize());
            QVERIFY(frame.windowFlags() & Qt::FramelessWindowHint);
            QCOMPARE(frame.windowTitle(), QStringLiteral("Судоку - Zorvex v.1"));
            QCOMPARE(frame.focusWidget(), focus);
            QVERIFY(frame.closeButton().right() < frame.width());
            QVERIFY(frame.minimiseButton().right() < frame.closeButton().left());
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            QTest::mouseClick(&frame, Qt::LeftButton, {}, frame.closeButton().center());
            QVERIFY(form->isHidden());
            QVERIFY(frame.isHidden());
        }
        QCOMPARE(form->parentWidget(), nullptr);  // given back when the frame goes
    }

    void fontsResolveToFacesWithCyrillic_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::newRow("board grid: Arial") << "setka" << "Liberation Sans";
        QTest::newRow("editor: Courier New") << "memo1" << "Liberation Mono";
        QTest::newRow("window font: MS Sans Serif") << "Button5" << "Liberation Sans";
    }

    void fontsResolveToFacesWithCyrillic()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QWidget *widget = form->findChild<QWidget *>(name);
        QCOMPARE(QFontInfo(widget->font()).family(), family);
        QVERIFY(QFontMetrics(widget->font()).inFont(QChar(0x0416)));  // Ж
    }

    void tabOrderFollowsTheTable()
    {
        std::vector<const ControlSpec *> stops;
        for (const ControlSpec &spec : MainWindowControls())
            if (spec.tab >= 0 && spec.kind != Kind::Tab && spec.kind != Kind::Separator &&
                spec.kind != Kind::CandidateGrid)
                stops.push_back(&spec);
        std::sort(stops.begin(), stops.end(), [](auto *a, auto *b) { return a->tab < b->tab; });
        QCOMPARE(stops.front()->name, std::string_view("Button8"));
        // Walk the focus chain from Button8, keeping the widgets that take the tab key.
        QStringList chain;
        QWidget *w = form->control("Button8");
        do {
            if (w->parentWidget() == form.get() && (w->focusPolicy() & Qt::TabFocus))
                chain << w->objectName();
            w = w->nextInFocusChain();
        } while (w != form->control("Button8"));
        QStringList expected;
        for (const ControlSpec *spec : stops)
            expected << Q(spec->name);
        QCOMPARE(chain, expected);
    }

    void startState()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), form->control("Button8"));
        QVERIFY(form->StatusBar1->currentMessage().isEmpty());
        QVERIFY(!form->Timer1->isActive());
        QCOMPARE(form->Timer1->interval(), 100);
        QVERIFY(!form->StopSearch);
        QCOMPARE(form->setka->currentCell(), QPoint(0, 0));
        for (int line = 0; line < 9; ++line) {
            QCOMPARE(form->p[static_cast<std::size_t>(line)]->colour(), ColourOf(kRightTabStart));
            QCOMPARE(form->pl[static_cast<std::size_t>(line)]->colour(), ColourOf(kLineIncomplete));
        }
    }

    void groupsAreTheFixedLists()
    {
        QCOMPARE(kSolvingGroup.size(), 7u);
        QCOMPARE(kSolvingGroup.front(), std::string_view("Button6"));
        QCOMPARE(kSolvingGroup.back(), std::string_view("Button7"));
        QCOMPARE(kBrowserGroup.front(), std::string_view("prevR"));
        QCOMPARE(kEditorPanelGroup.back(), std::string_view("Button2"));
        for (auto name : kEditorPanelGroup)
            QVERIFY(form->control(name)->isHidden());
        for (auto name : kBrowserGroup)
            QVERIFY(form->control(name)->isHidden());
    }

    void separatorsLieAboveTheirGrids()
    {
        const QObjectList &children = form->children();
        const auto at = [&](const char *name) { return children.indexOf(form->findChild<QWidget *>(name)); };
        QVERIFY(at("Panel1") > at("setka"));
        QVERIFY(at("Panel5") > at("kandi"));
        QVERIFY(at("Panel9") > at("memo1"));
        QVERIFY(at("Button5") > at("Shape1"));
        QVERIFY(at("Label6") > at("Shape11"));
    }

    void disabledButtonsShowThePlatformsDisabledText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Подумать") << "Button6";
        QTest::newRow("Перебором") << "Button4";
    }
    void disabledButtonsShowThePlatformsDisabledText()
    {
        // The blue of the two method buttons is their enabled look; disabled,
        // they grey out as a button in the window font does.
        QFETCH(QString, name);
        auto *button = form->findChild<QPushButton *>(name);
        const auto *plain = form->findChild<QPushButton *>("Button9");
        const QColor blue(0, 0, 255);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            QCOMPARE(button->palette().color(group, QPalette::ButtonText), blue);
        const QColor disabledText = plain->palette().color(QPalette::Disabled, QPalette::ButtonText);
        QVERIFY(disabledText != blue);
        QCOMPARE(button->palette().color(QPalette::Disabled, QPalette::ButtonText), disabledText);

        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const auto count = [](const QImage &image, auto &&near) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += near(image.pixelColor(x, y)) ? 1 : 0;
            return n;
        };
        const auto bluish = [](const QColor &c) { return c.blue() - c.red() > 100 && c.blue() - c.green() > 100; };
        const auto disabledInk = [&](const QColor &c) {
            return qAbs(c.red() - disabledText.red()) <= 8 && qAbs(c.green() - disabledText.green()) <= 8 &&
                   qAbs(c.blue() - disabledText.blue()) <= 8;
        };
        const QImage enabled = button->grab().toImage();
        QVERIFY(count(enabled, bluish) > 50);
        button->setEnabled(false);
        const QImage disabled = button->grab().toImage();
        QCOMPARE(count(disabled, bluish), 0);
        QVERIFY(count(disabled, disabledInk) > count(enabled, disabledInk) + 50);
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("key");
        for (const ControlSpec &spec : MainWindowControls()) {
            if (spec.kind != Kind::Button)
                continue;
            const std::string name(spec.name);
            QTest::newRow((name + " Return").c_str()) << Q(spec.name) << int(Qt::Key_Return);
            QTest::newRow((name + " Enter").c_str()) << Q(spec.name) << int(Qt::Key_Enter);
        }
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, name);
        QFETCH(int, key);
        auto *button = form->findChild<QPushButton *>(name);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        button->show();
        // Only the press is looked at here: the command of the button stays out.
        QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        button->setFocus();
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(button, static_cast<Qt::Key>(key), modifiers);
        QCOMPARE(clicks.count(), 1);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(clicks.count(), 2);
        button->setEnabled(false);
        QTest::keyClick(button, static_cast<Qt::Key>(key), modifiers);
        QCOMPARE(clicks.count(), 2);
    }

    void enterRunsTheCommandOfTheFocusedButton()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->Button10->setFocus();
        QTest::keyClick(form->Button10, Qt::Key_Return);
        QVERIFY(form->memo1->isVisible());  // ">>" opened the editor panel
        QTest::keyClick(form->Button10, Qt::Key_Return);
        QVERIFY(form->memo1->isHidden());
    }

private:
    std::unique_ptr<TForm1> form;
};

QTEST_MAIN(WindowLayoutTest)
#include "tst_window_layout.moc"
