#include "app/vexilo_u.h"

#include "app/dialogs.h"
#include "app/layout.h"
#include "board/cell_text.h"
#include "board/errors.h"
#include "board/clock_random.h"
#include "storage/database.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

namespace vexilo_u {
vexilo::UnitData unit;
}

using vexilo_u::unit;
using namespace vexilo;
using namespace vexilo::ui;

namespace {

QColor ToColour(Rgb c) { return QColor(c.r, c.g, c.b); }

class SteadyFrameClock final : public vexilo_u::FrameClock {
public:
    std::int64_t now() const override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// How often a search's progress is written: a few times a second.
constexpr std::int64_t kProgressInterval = 250'000'000;

// A count with its thousands set apart by spaces: 1 234 567.
QString Grouped(std::uint64_t value)
{
    QString digits = QString::number(value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u' ');
    return digits;
}

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The window's faces: "MS Sans Serif" has no twin on this system, so it is
// mapped to a sans face with Cyrillic; Arial and Courier New normally resolve
// to their metric twins through fontconfig, and the same twins are named here
// for systems where they do not.
void InstallFontSubstitutions()
{
    static const bool done = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        return true;
    }();
    (void)done;
}

// Whole-pixel glyph advances, as the platform the layout was made on draws
// them: the metric twins with fractional advances run wider (a full candidate
// entry would lose its 9 in a 40-pixel column, Label5 the end of its caption).
QFont FontOf(const FontSpec &spec)
{
    QFont font(ToQString(spec.face));
    font.setBold(spec.bold);
    font.setPixelSize(spec.pixelHeight);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Gives a control its font and, unless it keeps the window-text colour, its
// text colour. The colour is that of the enabled control only: disabled, it
// shows the platform's disabled text like every other control.
void ApplyFont(QWidget *widget, const FontSpec &spec)
{
    widget->setFont(FontOf(spec));
    if (spec.windowText)
        return;
    QPalette palette = widget->palette();
    const QColor colour = ToColour(spec.colour);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, colour);
    widget->setPalette(palette);
}

// The window's buttons: Enter or Return presses the focused button, as Space
// does (a focused button takes the key; the window has no default button).
class PushButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// Texts of the values 0..9 as the board grid shows them, made once.
const QString &DigitText(std::int32_t value)
{
    static const std::array<QString, 10> texts = [] {
        std::array<QString, 10> t;
        for (int v = 1; v <= 9; ++v)
            t[static_cast<std::size_t>(v)] = QString::number(v);
        return t;
    }();
    return texts[static_cast<std::size_t>(value)];
}

}  // namespace

template <typename F>
void TForm1::guarded(F &&handler)
{
    try {
        handler();
    } catch (const UserError &error) {
        const std::string &text = error.message();
        Dialogs::ShowError(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    } catch (const std::exception &error) {
        Dialogs::ShowError(QString::fromUtf8(error.what()));
    }
}

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      random_(std::make_unique<ClockRandom>()),
      frameClock_(std::make_unique<SteadyFrameClock>())
{
    InstallFontSubstitutions();
    setObjectName(QStringLiteral("Form1"));
    const WindowSpec &window = MainWindowSpec();
    setWindowTitle(ToQString(window.caption));
    setFixedSize(window.clientWidth, window.clientHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToColour(window.background));
    setPalette(palette);
    setFont(FontOf(window.font));

    buildControls();
    connectHandlers();

    const QScreen *primary = QGuiApplication::primaryScreen();
    const qreal rate = primary != nullptr && primary->refreshRate() >= 1.0 ? primary->refreshRate() : 60.0;
    frameInterval_ = static_cast<std::int64_t>(1e9 / rate);
    frameTimer_ = new QTimer(this);
    frameTimer_->setSingleShot(true);
    frameTimer_->setTimerType(Qt::PreciseTimer);
    connect(frameTimer_, &QTimer::timeout, this, [this] {
        if (frameDue())
            presentNow();
        else
            requestFrame();
    });
    for (StringGrid *grid : {setka, kandi})
        connect(grid, &StringGrid::repaintWanted, this, [this] { requestFrame(); });

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Button8->setFocus();
    FormCreate(this);
}

TForm1::~TForm1() = default;

void TForm1::buildControls()
{
    const auto specs = MainWindowControls();
    for (const ControlSpec &spec : specs) {
        QWidget *widget = nullptr;
        switch (spec.kind) {
        case Kind::BoardGrid: {
            auto *grid = new StringGrid(StringGrid::Shape{9, 9, 0, 0, 40, 40, 3, 1}, this);
            grid->setColours(ToColour(spec.colour), ToColour(kGridLines), QColor(244, 248, 192), Qt::black);
            grid->setEditable(true);
            grid->setFocusPolicy(Qt::StrongFocus);
            grid->setTextOffset(QPoint(0, 0));  // a text starts at its cell's top-left corner
            setka = grid;
            widget = grid;
            break;
        }
        case Kind::CandidateGrid: {
            auto *grid = new StringGrid(StringGrid::Shape{10, 10, 1, 1, 40, 15, 1, 1}, this);
            grid->setColours(ToColour(spec.colour), ToColour(kGridLines), palette().color(QPalette::Button), Qt::black);
            grid->setFocusPolicy(Qt::NoFocus);
            kandi = grid;
            widget = grid;
            break;
        }
        case Kind::Tab:
        case Kind::Separator: {
            auto *panel = new Panel(this);
            panel->setColour(ToColour(spec.colour));
            if (spec.kind == Kind::Tab) {
                panel->setFramed(true);
                panel->setCursor(Qt::PointingHandCursor);
            }
            widget = panel;
            break;
        }
        case Kind::Button: {
            auto *button = new PushButton(ToQString(spec.caption), this);
            button->setFocusPolicy(Qt::StrongFocus);
            button->setAutoDefault(false);
            widget = button;
            break;
        }
        case Kind::Label: {
            auto *label = new QLabel(ToQString(spec.caption), this);
            label->setAlignment((spec.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
            label->setTextFormat(Qt::PlainText);
            widget = label;
            break;
        }
        case Kind::Memo: {
            auto *memo = new Memo(this);
            memo->setMaxLength(178);
            memo1 = memo;
            widget = memo;
            break;
        }
        case Kind::Shape: {
            auto *shape = new ShapeWidget(this);
            shape->setLook(ToColour(spec.colour), ToColour(spec.border),
                           spec.line == Line::DashDotDot ? Qt::DashDotDotLine : Qt::SolidLine);
            widget = shape;
            break;
        }
        case Kind::StatusBar: {
            auto *bar = new QStatusBar(this);
            bar->setSizeGripEnabled(false);
            StatusBar1 = bar;
            widget = bar;
            break;
        }
        }
        const QString name = ToQString(spec.name);
        widget->setObjectName(name);
        widget->setGeometry(spec.left, spec.top, spec.width, spec.height);
        if (spec.font)
            ApplyFont(widget, *spec.font);
        if (!spec.hint.empty())
            widget->setToolTip(ToQString(spec.hint));
        if (spec.tab < 0 || spec.kind == Kind::Tab || spec.kind == Kind::Separator)
            widget->setFocusPolicy(Qt::NoFocus);
        widget->setVisible(spec.visible);
        controls_.insert(name, widget);
    }

    // Keyboard order: the controls that take the focus, by their tab numbers
    // (panels and the candidate grid hold numbers too but never take it).
    std::vector<const ControlSpec *> stops;
    for (const ControlSpec &spec : specs)
        if (spec.tab >= 0 && control(spec.name)->focusPolicy() != Qt::NoFocus)
            stops.push_back(&spec);
    std::sort(stops.begin(), stops.end(), [](auto *a, auto *b) { return a->tab < b->tab; });
    for (std::size_t i = 1; i < stops.size(); ++i)
        setTabOrder(control(stops[i - 1]->name), control(stops[i]->name));

    const auto button = [this](std::string_view name) { return qobject_cast<QPushButton *>(control(name)); };
    const auto label = [this](std::string_view name) { return qobject_cast<QLabel *>(control(name)); };
    Button1 = button("Button1");
    Button2 = button("Button2");
    Button3 = button("Button3");
    Button4 = button("Button4");
    Button5 = button("Button5");
    Button6 = button("Button6");
    Button7 = button("Button7");
    Button8 = button("Button8");
    Button9 = button("Button9");
    Button10 = button("Button10");
    prevR = button("prevR");
    NextR = button("NextR");
    Label1 = label("Label1");
    Label3 = label("Label3");
    ras = label("ras");
    fromLb = label("fromLb");
    ras_from = label("ras_from");
    for (int line = 1; line <= 9; ++line) {
        const TabNames names = TabNamesOf(line);
        const auto i = static_cast<std::size_t>(line - 1);
        p[i] = qobject_cast<Panel *>(control(names.right));
        pl[i] = qobject_cast<Panel *>(control(names.left));
        pu[i] = qobject_cast<Panel *>(control(names.top));
        pd[i] = qobject_cast<Panel *>(control(names.bottom));
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
}

void TForm1::connectHandlers()
{
    const auto on = [this](QPushButton *button, void (TForm1::*handler)(QObject *)) {
        connect(button, &QPushButton::clicked, this, [this, button, handler] { guarded([&] { (this->*handler)(button); }); });
    };
    on(Button1, &TForm1::Button1Click);
    on(Button2, &TForm1::Button2Click);
    on(Button3, &TForm1::Button3Click);
    on(Button4, &TForm1::Button4Click);
    on(Button5, &TForm1::Button5Click);
    on(Button6, &TForm1::Button6Click);
    on(Button7, &TForm1::Button7Click);
    on(Button8, &TForm1::Button8Click);
    on(Button9, &TForm1::Button9Click);
    on(Button10, &TForm1::Button10Click);
    on(prevR, &TForm1::prevRClick);
    on(NextR, &TForm1::NextRClick);

    connect(setka, &StringGrid::clicked, this, [this] { guarded([&] { setkaClick(setka); }); });
    connect(setka, &StringGrid::keyReleased, this,
            [this](int key, Qt::KeyboardModifiers shift) { guarded([&] { setkaKeyUp(key, shift); }); });
    setka->setCellPainter([this](StringGrid::Canvas &canvas, int column, int row, const QRect &rect,
                                 StringGrid::CellStates state) { setkaDrawCell(canvas, column, row, rect, state); });

    for (int line = 1; line <= 9; ++line) {
        const auto i = static_cast<std::size_t>(line - 1);
        const std::array<std::pair<Panel *, char>, 4> tabs{{{p[i], 'r'}, {pl[i], 'l'}, {pu[i], 'u'}, {pd[i], 'd'}}};
        for (const auto &[panel, side] : tabs)
            connect(panel, &Panel::clicked, this, [this, line, side = side] { guarded([&] { TabClick(line, side); }); });
    }

    connect(memo1, &Memo::changed, this, [this] { guarded([&] { memo1Change(memo1); }); });
    connect(memo1, &Memo::doubleClicked, this, [this] { guarded([&] { memo1DblClick(memo1); }); });
    connect(Timer1, &QTimer::timeout, this, [this] { guarded([&] { Timer1Timer(Timer1); }); });
}

QWidget *TForm1::control(std::string_view name) const { return controls_.value(ToQString(name), nullptr); }

void TForm1::FormCreate(QObject *)
{
    // Every widget paints through a back buffer here; the grid is composed off
    // screen and copied in one piece.
    setka->setAttribute(Qt::WA_PaintOnScreen, false);
    StopSearch = false;
}

// ---- the board and the refresh cycle

void TForm1::ReadBoardFromGrid(StringGrid *grid)
{
    GridTexts texts;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            texts(c, r) = grid->cellText(c, r).toStdString();
    ReadBoardFromTexts(texts, unit.Board);
}

void TForm1::ShowBoard(const TJapanBoard &board)
{
    const TJapanBoard copy = board;
    // While nobody else has written the grid, the cells whose value did not
    // change already hold their text.
    const bool known = setka->textsVersion() == shownVersion_;
    if (known && copy == shownBoard_)
        return;
    for (int c = 1; c <= 9; ++c) {
        for (int r = 1; r <= 9; ++r) {
            const std::int32_t v = copy(c, r);
            if (known && v == shownBoard_(c, r))
                continue;
            if (v <= 9)
                setka->setCellText(c - 1, r - 1, v < 1 ? DigitText(0) : DigitText(v));
            else
                setka->setCellText(c - 1, r - 1, QString::fromStdString(CellText(v)));
        }
    }
    shownBoard_ = copy;
    shownVersion_ = setka->textsVersion();
}

void TForm1::ClearBoard() { vexilo::ClearBoard(unit); }

void TForm1::RefreshStatus() { vexilo::RefreshStatus(unit, *this); }

void TForm1::ShowStatus(const LineStatus &lines, const BoxProducts &boxes)
{
    pendingLines_ = lines;
    pendingBoxes_ = boxes;
    if (!loopRunning()) {
        // The tabs take their colours now and paint at the next event
        // processing; the grid repaints what changed before returning.
        applyStatus();
        setka->repaintNow();
        return;
    }
    // Inside a long loop only the latest state matters: a picture when a
    // frame is due, otherwise the state waits for the next one.
    if (frameDue())
        presentNow();
    else
        requestFrame();
}

void TForm1::applyStatus()
{
    if (candidatesPending_) {
        candidatesPending_ = false;
        writeCandidates(pendingCandidates_);
    }
    if (pendingLines_) {
        ColourRowIndicators(*pendingLines_);
        ColourColumnIndicators(*pendingLines_);
        pendingLines_.reset();
    }
    if (pendingBoxes_) {
        // The cell painter reads BoxProduct; the boxes whose colour changed
        // are the grid's to repaint.
        for (int box = 1; box <= 9; ++box) {
            const bool complete = (*pendingBoxes_)[box] == kCompleteProduct;
            auto &painted = boxPaintedComplete_[static_cast<std::size_t>(box - 1)];
            if (complete != painted) {
                painted = complete;
                const int c0 = BoxFirstColumn(box) - 1;
                const int r0 = BoxFirstRow(box) - 1;
                setka->invalidateCells(QRect(c0, r0, 3, 3));
            }
        }
        pendingBoxes_.reset();
    }
}

bool TForm1::framePending() const { return frameTimer_->isActive(); }

bool TForm1::frameDue() const { return !framed_ || frameClock_->now() - lastFrame_ >= frameInterval_; }

void TForm1::requestFrame()
{
    if (frameTimer_->isActive())
        return;
    const std::int64_t left =
        framed_ ? std::max<std::int64_t>(0, frameInterval_ - (frameClock_->now() - lastFrame_)) : 0;
    frameTimer_->start(static_cast<int>((left + 999'999) / 1'000'000));
}

void TForm1::presentNow()
{
    lastFrame_ = frameClock_->now();
    framed_ = true;
    applyStatus();
    // Every change goes to the window's repaint manager, which then paints
    // them all in one pass and puts them on the screen at once.
    setka->scheduleRepaint();
    kandi->scheduleRepaint();
    QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
    frameTimer_->stop();  // asked for again by what the picture took in
    if (!loopRunning()) {
        setka->holdRepaints(false);
        kandi->holdRepaints(false);
    }
}

TForm1::LongLoop::LongLoop(TForm1 &form, Kind kind) : form_(form), kind_(kind)
{
    if (form_.loopDepth_++ == 0) {
        form_.setka->holdRepaints(true);
        form_.kandi->holdRepaints(true);
    }
    if (kind_ == Kind::Search && form_.searchDepth_++ == 0) {
        form_.searchStart_ = form_.frameClock_->now();
        form_.lastProgress_ = form_.searchStart_;
    }
}

TForm1::LongLoop::~LongLoop()
{
    if (kind_ == Kind::Search && --form_.searchDepth_ == 0)
        form_.StatusBar1->clearMessage();
    // The last state of the loop reaches the widgets now. The end of a search
    // (the user waits for its answer) is on the screen at once; the deduction
    // loop hands over to the search command, so its last board waits for the
    // next frame.
    if (--form_.loopDepth_ == 0) {
        form_.applyStatus();
        if (kind_ == Kind::Search || form_.frameDue())
            form_.presentNow();
        else
            form_.requestFrame();
    }
}

void TForm1::SearchProgress(const SearchCounts &counts)
{
    if (searchDepth_ == 0)
        return;
    const std::int64_t now = frameClock_->now();
    if (now - lastProgress_ < kProgressInterval)
        return;
    lastProgress_ = now;
    StatusBar1->showMessage(ProgressText(counts, now - searchStart_));
}

QString TForm1::ProgressText(const SearchCounts &counts, std::int64_t elapsedNanoseconds)
{
    const std::int64_t seconds = elapsedNanoseconds / 1'000'000'000;
    const QString time = seconds >= 3600 ? QStringLiteral("%1:%2:%3")
                                               .arg(seconds / 3600)
                                               .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                                               .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                                         : QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    const double elapsed = static_cast<double>(std::max<std::int64_t>(elapsedNanoseconds, 1'000'000)) / 1e9;
    const auto rate = static_cast<std::uint64_t>(static_cast<double>(counts.iterations) / elapsed + 0.5);
    return QStringLiteral("Попыток: %1    Итераций: %2    Время: %3    Скорость: %4 в секунду")
        .arg(Grouped(counts.attempts), Grouped(counts.iterations), time, Grouped(rate));
}

void TForm1::ColourRowIndicators(const LineStatus &lines)
{
    for (std::size_t i = 0; i < 9; ++i) {
        const QColor colour = ToColour(lines.rowComplete[i] ? kLineComplete : kLineIncomplete);
        p[i]->setColour(colour);
        pl[i]->setColour(colour);
    }
}

void TForm1::ColourColumnIndicators(const LineStatus &lines)
{
    for (std::size_t i = 0; i < 9; ++i) {
        const QColor colour = ToColour(lines.columnComplete[i] ? kLineComplete : kLineIncomplete);
        pu[i]->setColour(colour);
        pd[i]->setColour(colour);
    }
}

void TForm1::ShowCandidates(const CandidateTable &candidates)
{
    if (!loopRunning()) {
        writeCandidates(candidates);
        return;
    }
    // Inside a long loop the table reaches the grid with the next picture.
    pendingCandidates_ = candidates;
    candidatesPending_ = true;
    requestFrame();
}

void TForm1::writeCandidates(const CandidateTable &candidates)
{
    // Only what changed: the candidate grid holds what this last wrote.
    for (int c = 1; c <= 9; ++c) {
        for (int r = 1; r <= 9; ++r) {
            const CandidateString &entry = candidates(c, r);
            CandidateString &shown = shownCandidates_(c, r);
            if (entry == shown)
                continue;
            shown = entry;
            kandi->setCellText(c, r, QString::fromLatin1(entry.view()));
        }
    }
}

void TForm1::ProcessEvents() { QCoreApplication::processEvents(); }

// ---- the board grid

void TForm1::setkaClick(QObject *)
{
    ReadBoardFromGrid(setka);
    RefreshStatus();
}

void TForm1::setkaDrawCell(StringGrid::Canvas &canvas, int column, int row, const QRect &rect,
                           StringGrid::CellStates state)
{
    if (state.testFlag(StringGrid::CellState::Focused)) {
        canvas.brush = ToColour(kFocusedCell);
        canvas.fontColour = ToColour(kFocusedText);
    } else {
        const int box = BoxOf(column + 1, row + 1);
        canvas.brush = ToColour(unit.BoxProduct[box] == kCompleteProduct ? kBoxComplete : kBoxIncomplete);
    }
    canvas.painter.fillRect(rect, canvas.brush);
    // The text's top-left corner at the cell's: no margin, no centring, no clipping.
    setka->drawCellText(canvas, column, row);
}

void TForm1::setkaKeyUp(int key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_Delete)
        return;
    const QRect selection = setka->selection();
    for (int c = selection.left(); c <= selection.right(); ++c)
        for (int r = selection.top(); r <= selection.bottom(); ++r)
            setka->setCellText(c, r, QString());
}

// ---- seams and closing

void TForm1::setRandom(std::unique_ptr<Random> random) { random_ = std::move(random); }

void TForm1::setDatabaseFile(std::optional<std::filesystem::path> file) { databaseFile_ = std::move(file); }

void TForm1::setFrameClock(std::unique_ptr<vexilo_u::FrameClock> clock)
{
    frameClock_ = std::move(clock);
    framed_ = false;
}

std::filesystem::path TForm1::databaseFile() const { return databaseFile_ ? *databaseFile_ : DatabasePath(); }

std::filesystem::path TForm1::databaseFileForStore() const
{
    return databaseFile_ ? *databaseFile_ : DatabasePathForStore();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Closing while a long loop runs ends that loop; the program then ends
    // as soon as the command running it returns to the event loop.
    if (loopRunning()) {
        closeRequested_ = true;
        StopSearch = true;
    }
    event->accept();
}
