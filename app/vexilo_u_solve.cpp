// The solving commands of the window: solved detection, the think command and
// the random-fill search with its stop button.

#include "app/dialogs.h"
#include "app/layout.h"
#include "app/vexilo_u.h"
#include "board/status.h"
#include "solve/deduction.h"
#include "solve/search.h"
#include "storage/database.h"

#include <QLabel>
#include <QPushButton>

using vexilo_u::unit;
using namespace vexilo;
using namespace vexilo::ui;

void TForm1::setSolvingGroupEnabled(bool enabled)
{
    for (std::string_view name : kSolvingGroup)
        control(name)->setEnabled(enabled);
}

void TForm1::setBrowserVisible(bool visible)
{
    for (std::string_view name : kBrowserGroup)
        control(name)->setVisible(visible);
}

bool TForm1::CheckSolved()
{
    if (!AllBoxesComplete(unit.BoxProduct))
        return false;
    StopSearch = true;
    setSolvingGroupEnabled(true);
    presentNow();  // the board announced is the board on the screen
    // The announcement takes all input of the window until it is closed, so
    // the grid read back below still shows the board that passed the test.
    Dialogs::Announce(QStringLiteral("Комбинация Судоку  решена"), Modality::TakesAllInput);
    ReadBoardFromGrid(setka);
    if (StoreSolved(unit.Board, databaseFile()) == 0)
        Dialogs::Announce(QStringLiteral("Комбинация Судоку Была внесена в базу решенных  раскладок"),
                          Modality::LeavesWindowUsable);
    return true;
}

void TForm1::Button4Click(QObject *Sender)
{
    if (CheckSolved())
        return;
    setSolvingGroupEnabled(false);
    Timer1->stop();
    unit.SavedBoard = unit.Board;
    StopSearch = false;
    Timer1Timer(Sender);
}

void TForm1::Timer1Timer(QObject *)
{
    LongLoop running(*this, LongLoop::Kind::Search);
    RunSearchLoop(unit, *this, *random_, StopSearch);
}

void TForm1::Button5Click(QObject *)
{
    setSolvingGroupEnabled(true);
    StopSearch = true;
    unit.Board = unit.SavedBoard;
    ShowBoard(unit.Board);
    RefreshStatus();
}

void TForm1::Button6Click(QObject *Sender)
{
    setBrowserVisible(false);
    unit.Matches = FindSolvedMatches(unit.Board, databaseFile());
    const auto count = static_cast<std::int32_t>(unit.Matches.size());
    if (count == 1) {
        unit.MatchIndex = 0;
        showMatch();  // no message: the one stored grid simply goes on the board
        return;
    }
    if (count >= 2) {
        Dialogs::Announce(QStringLiteral("Среди решенных  комбинаций есть %1 таких  что удовлетворят текущей комбинации")
                              .arg(count),
                          Modality::LeavesWindowUsable);
        unit.MatchIndex = 0;
        setBrowserVisible(true);
        prevRClick(Sender);  // stays at the first grid, puts it on the board and sets the labels
        return;
    }
    {
        LongLoop running(*this, LongLoop::Kind::Deduction);
        RunDeductionLoop(unit, *this, closeRequested_);
    }
    if (closeRequested_)
        return;
    Button4Click(Sender);
}
