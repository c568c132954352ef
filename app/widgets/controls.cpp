#include "app/widgets/controls.h"

#include <QInputMethodEvent>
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
    setTabChangesFocus(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!silent_)
            emit changed();
    });
}

namespace {

// Line breaks of any kind as LF.
QString WithLfBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar &ch : text)
        if (ch == u'\r' || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
            ch = u'\n';
    return text;
}

int StoredLengthOf(const QString &text) { return static_cast<int>(text.size() + text.count(u'\n')); }

}  // namespace

QString Memo::text() const
{
    const QTextBlock first = document()->begin();
    QString text = first.text();
    for (QTextBlock block = first.next(); block.isValid(); block = block.next())
        text += u'\n' + block.text();
    return text;
}

int Memo::storedLength() const { return StoredLengthOf(text()); }

int Memo::lineCount() const
{
    const QString all = text();
    if (all.isEmpty())
        return 0;
    const int breaks = static_cast<int>(all.count(u'\n'));
    return all.endsWith(u'\n') ? breaks : breaks + 1;
}

QString Memo::storedText() const
{
    QString stored = text();
    stored.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return stored;
}

void Memo::addLine(const QString &line)
{
    QString all = text() + WithLfBreaks(line) + u'\n';
    if (maxLength_ > 0) {
        // Cut to maxLength stored characters; a break that does not fit whole is dropped.
        int length = 0;
        qsizetype keep = 0;
        for (; keep < all.size(); ++keep) {
            const int cost = all[keep] == u'\n' ? 2 : 1;
            if (length + cost > maxLength_)
                break;
            length += cost;
        }
        all.truncate(keep);
    }
    setPlainText(all);
    moveCursor(QTextCursor::End);
}

void Memo::setLoadedText(const QString &text) { setPlainText(WithLfBreaks(text)); }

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
    const QString selected = WithLfBreaks(textCursor().selection().toPlainText());
    return maxLength_ - storedLength() + StoredLengthOf(selected);
}

QString Memo::cutToRoom(QString text) const
{
    text = WithLfBreaks(std::move(text));
    int left = room();
    qsizetype keep = 0;
    for (; keep < text.size(); ++keep) {
        const int cost = text[keep] == u'\n' ? 2 : 1;
        if (cost > left)
            break;
        left -= cost;
    }
    text.truncate(keep);
    return text;
}

void Memo::insertCut(const QString &text)
{
    const QString cut = cutToRoom(text);
    if (!cut.isEmpty() || textCursor().hasSelection())
        textCursor().insertText(cut);
}

void Memo::keyPressEvent(QKeyEvent *event)
{
    if (maxLength_ <= 0) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // Every key that would put text in goes through the cut: Return and Enter
    // with any modifier, and any key whose text is not a control character (a
    // tab that reaches here counts as text), except Ctrl and Ctrl+Shift chords,
    // which the editor never types.
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = lineBreak ? QStringLiteral("\n") : event->text();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool chord = modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    const bool inserts = lineBreak || (!typed.isEmpty() && !chord &&
                                       (typed.at(0) == u'\t' || typed.at(0).category() != QChar::Other_Control));
    if (inserts) {
        insertCut(typed);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void Memo::insertFromMimeData(const QMimeData *source)
{
    if (source->hasText())
        insertCut(source->text());
}

void Memo::inputMethodEvent(QInputMethodEvent *event)
{
    if (maxLength_ <= 0 || event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(cutToRoom(event->commitString()), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
}

void Memo::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

}  // namespace vexilo::ui
