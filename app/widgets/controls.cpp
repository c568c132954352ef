#include "app/widgets/controls.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include <limits>

namespace vexilo::ui {

Panel::Panel(QWidget *parent) : QWidget(parent) {}

void Panel::setColour(QColor colour)
{
    if (colour == colour_)
        return;
    colour_ = colour;
    update();
}

void Panel::setFramed(bool framed)
{
    framed_ = framed;
    update();
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), colour_);
    if (framed_) {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void Panel::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void Panel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}

ShapeWidget::ShapeWidget(QWidget *parent) : QWidget(parent) {}

void ShapeWidget::setLook(QColor fill, QColor frame, Qt::PenStyle style)
{
    fill_ = fill;
    frame_ = frame;
    style_ = style;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), fill_);
    QPen pen(frame_, 1, style_);
    p.setPen(pen);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

Memo::Memo(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!silent_)
            emit changed();
    });
}

int Memo::storedLength() const
{
    const QString text = toPlainText();
    return static_cast<int>(text.size() + text.count(QLatin1Char('\n')));
}

int Memo::lineCount() const
{
    const QString text = toPlainText();
    if (text.isEmpty())
        return 0;
    const int breaks = static_cast<int>(text.count(QLatin1Char('\n')));
    return text.endsWith(QLatin1Char('\n')) ? breaks : breaks + 1;
}

QString Memo::storedText() const
{
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void Memo::addLine(const QString &line)
{
    QString text = toPlainText() + line + QLatin1Char('\n');
    if (maxLength_ > 0) {
        // Cut to maxLength stored characters; a break that does not fit whole is dropped.
        int length = 0;
        qsizetype keep = 0;
        for (; keep < text.size(); ++keep) {
            const int cost = text[keep] == QLatin1Char('\n') ? 2 : 1;
            if (length + cost > maxLength_)
                break;
            length += cost;
        }
        text.truncate(keep);
    }
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

void Memo::setLoadedText(const QString &text)
{
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(normal);
}

void Memo::clearSilently()
{
    silent_ = true;
    clear();
    silent_ = false;
}

int Memo::room() const
{
    if (maxLength_ <= 0)
        return std::numeric_limits<int>::max();
    const QString selected = textCursor().selection().toPlainText();
    const int selectedLength = static_cast<int>(selected.size() + selected.count(QLatin1Char('\n')));
    return maxLength_ - storedLength() + selectedLength;
}

void Memo::insertCut(QString text)
{
    int left = room();
    qsizetype keep = 0;
    for (; keep < text.size(); ++keep) {
        const int cost = text[keep] == QLatin1Char('\n') ? 2 : 1;
        if (cost > left)
            break;
        left -= cost;
    }
    text.truncate(keep);
    if (!text.isEmpty() || textCursor().hasSelection())
        textCursor().insertText(text);
}

void Memo::keyPressEvent(QKeyEvent *event)
{
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = lineBreak ? QStringLiteral("\n") : event->text();
    const bool inserts = lineBreak || (!typed.isEmpty() && typed.at(0).isPrint());
    if (maxLength_ > 0 && inserts && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        insertCut(typed);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void Memo::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    QString text = source->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    insertCut(text);
}

void Memo::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

}  // namespace vexilo::ui
