#pragma once
// The window unit: the main window TForm1 with every event handler, and the
// unit-level data it works on.

#include "app/widgets/controls.h"
#include "app/widgets/string_grid.h"
#include "board/board.h"
#include "board/display.h"
#include "board/random.h"
#include "solve/search.h"

#include <QHash>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

class QLabel;
class QPushButton;
class QStatusBar;

namespace vexilo_u {

// The unit-level data: Board, SavedBoard, BoxProduct, Candidates, Matches,
// MatchIndex. One instance for the whole run, all zero at program start.
extern vexilo::UnitData unit;

// The clock that paces the screen during the long loops; tests give their own.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Monotonic time in nanoseconds.
    virtual std::int64_t now() const = 0;
};

}  // namespace vexilo_u

class TForm1 : public QWidget, public vexilo::SearchHost {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Controls, one per entry of the layout table; looked up by name.
    QWidget *control(std::string_view name) const;

    vexilo::ui::StringGrid *setka = nullptr;
    vexilo::ui::StringGrid *kandi = nullptr;
    vexilo::ui::Memo *memo1 = nullptr;
    // Indicator tabs of line 1..9 at index 0..8: right and left of the rows,
    // above and below the columns.
    std::array<vexilo::ui::Panel *, 9> p{}, pl{}, pu{}, pd{};
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr,
                *Button9 = nullptr, *Button10 = nullptr, *prevR = nullptr, *NextR = nullptr;
    QLabel *Label1 = nullptr, *Label3 = nullptr, *ras = nullptr, *fromLb = nullptr, *ras_from = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QTimer *Timer1 = nullptr;  // never started: its handler is the search loop

    // Event handlers. Each runs inside the error guard when raised by an event.
    void setkaClick(QObject *Sender);
    void setkaDrawCell(vexilo::ui::StringGrid::Canvas &canvas, int column, int row, const QRect &rect,
                       vexilo::ui::StringGrid::CellStates state);
    void setkaKeyUp(int key, Qt::KeyboardModifiers shift);
    void FormCreate(QObject *Sender);
    // A click on the tab of line 1..9 on one side ('r', 'l', 'u', 'd'): the
    // handlers p1Click ... p9dClick.
    void TabClick(int line, char side);
    void Button1Click(QObject *Sender);
    void Button2Click(QObject *Sender);
    void Button3Click(QObject *Sender);
    void Button4Click(QObject *Sender);
    void Button5Click(QObject *Sender);
    void Button6Click(QObject *Sender);
    void Button7Click(QObject *Sender);
    void Button8Click(QObject *Sender);
    void Button9Click(QObject *Sender);
    void Button10Click(QObject *Sender);
    void memo1Change(QObject *Sender);
    void memo1DblClick(QObject *Sender);
    void prevRClick(QObject *Sender);
    void NextRClick(QObject *Sender);
    void Timer1Timer(QObject *Sender);

    // The display seam, used by the long operations. While a long loop runs,
    // the board grid, the tabs and the candidate grid reach the screen at most
    // once a frame, always with the latest state; otherwise ShowStatus
    // repaints the board grid before returning.
    void ShowBoard(const vexilo::TJapanBoard &board) override;
    void ShowStatus(const vexilo::LineStatus &lines, const vexilo::BoxProducts &boxes) override;
    void ShowCandidates(const vexilo::CandidateTable &candidates) override;
    void ProcessEvents() override;
    bool CheckSolved() override;
    void SearchProgress(const vexilo::SearchCounts &counts) override;

    // Lives for as long as a long loop (the think command's deduction loop, the
    // search) runs. While any does, the display is paced to the screen's frames.
    // What the outermost leaves waiting reaches the screen at once when it is a
    // search, and with the next frame when it is the deduction loop. A search
    // shows its progress in StatusBar1 until it ends.
    class LongLoop {
    public:
        enum class Kind { Deduction, Search };
        LongLoop(TForm1 &form, Kind kind);
        ~LongLoop();
        LongLoop(const LongLoop &) = delete;
        LongLoop &operator=(const LongLoop &) = delete;

    private:
        TForm1 &form_;
        Kind kind_;
    };

    // Puts everything the display seam has changed on the screen now: the
    // board grid, the tabs and the candidate grid in one synchronous repaint.
    void presentNow();
    // The time between two pictures during a long loop: one frame of the
    // screen (60 a second when its refresh rate is unknown), in nanoseconds.
    std::int64_t frameInterval() const { return frameInterval_; }
    // True while changes wait for the next frame.
    bool framePending() const;
    // The progress text of a search: attempts, iterations, elapsed time, rate.
    static QString ProgressText(const vexilo::SearchCounts &counts, std::int64_t elapsedNanoseconds);

    // Operations of the window on the unit data.
    void ReadBoardFromGrid(vexilo::ui::StringGrid *grid);
    void ClearBoard();
    void RefreshStatus();
    void ShiftLine(int column, int row, int direction);
    void FillEmptyRandomly();

    bool StopSearch = false;

    // Test seams: the generator used by the search and the fills, and the
    // database file (by default DatabasePath, worked out on every use).
    void setRandom(std::unique_ptr<vexilo::Random> random);
    void setDatabaseFile(std::optional<std::filesystem::path> file);
    // The clock that decides when a frame is due and how long a search has run.
    void setFrameClock(std::unique_ptr<vexilo_u::FrameClock> clock);
    std::filesystem::path databaseFile() const;
    // The same file for a store: by default DatabasePathForStore, which
    // creates a missing per-user data folder.
    std::filesystem::path databaseFileForStore() const;
    // True while the deduction loop or the search runs.
    bool loopRunning() const { return loopDepth_ > 0; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void connectHandlers();
    void ColourRowIndicators(const vexilo::LineStatus &lines);
    void ColourColumnIndicators(const vexilo::LineStatus &lines);
    void setSolvingGroupEnabled(bool enabled);
    void setBrowserVisible(bool visible);
    void showMatch();
    // The tab colours and box colours given by the last ShowStatus, and the
    // last candidate table, to the widgets.
    void applyStatus();
    void writeCandidates(const vexilo::CandidateTable &candidates);
    // Asks for a picture when the current frame is over, unless one is asked for already.
    void requestFrame();
    bool frameDue() const;
    // Runs a handler; an error escaping it ends the command and is shown in the error box.
    template <typename F>
    void guarded(F &&handler);

    QHash<QString, QWidget *> controls_;
    std::unique_ptr<vexilo::Random> random_;
    std::optional<std::filesystem::path> databaseFile_;
    std::array<bool, 9> boxPaintedComplete_{};  // box colours the board grid shows
    int loopDepth_ = 0;        // nesting of the long loops
    // Pacing: what the last ShowStatus gave, not yet handed to the widgets.
    std::optional<vexilo::LineStatus> pendingLines_;
    std::optional<vexilo::BoxProducts> pendingBoxes_;
    vexilo::CandidateTable shownCandidates_;  // what the candidate grid holds
    vexilo::CandidateTable pendingCandidates_;  // the last table given during a loop
    bool candidatesPending_ = false;
    // The board ShowBoard last wrote, and the grid's texts version right after:
    // while the version is unchanged the grid still shows exactly that board.
    vexilo::TJapanBoard shownBoard_;
    quint64 shownVersion_ = ~quint64{0};
    std::unique_ptr<vexilo_u::FrameClock> frameClock_;
    std::int64_t frameInterval_ = 0;
    std::int64_t lastFrame_ = 0;
    bool framed_ = false;           // lastFrame_ holds a time
    QTimer *frameTimer_ = nullptr;  // the next picture, when the loop does not come back in time
    // Progress of the running search.
    int searchDepth_ = 0;
    std::int64_t searchStart_ = 0;
    std::int64_t lastProgress_ = 0;
    bool closeRequested_ = false;  // the window was closed while a loop ran
};
