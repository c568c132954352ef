#pragma once
// The modal things of the window: announcements, the error box and the two
// file dialogs. While a Script is installed nothing is shown: every box is
// recorded and answered at once, so no test ever waits on a dialog.

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace vexilo::ui {

// Whether an announcement takes all input of the main window until it is
// closed, or leaves the main window usable while it is open.
enum class Modality { TakesAllInput, LeavesWindowUsable };

struct FileDialogSpec {
    QString filter;         // Qt's form: "Name (*.ext);;Other (*.*)"
    QString defaultSuffix;  // added to a typed name without an extension
    QString suggestedName;  // empty: none
};

// A title that shows empty: an empty one would reach the window system as the
// application's name.
inline const QString kBlankTitle = QStringLiteral(" ");

class Dialogs {
public:
    // A message owned by no window, with a blank title, an information icon
    // and one OK button; returns when the user has closed it.
    static void Announce(const QString &text, Modality modality);
    // The error box: error icon, one OK, the application's title; returns when closed.
    static void ShowError(const QString &text);
    // Qt's own (not the desktop's) dialogs; nullopt when the user cancels.
    static std::optional<QString> ChooseOpenFile(const FileDialogSpec &spec);
    static std::optional<QString> ChooseSaveFile(const FileDialogSpec &spec);

    // The title of the error box: the executable's file name without extension.
    static QString ApplicationTitle();

    struct Record {
        enum class Type { Announcement, Error, OpenFile, SaveFile };
        Type type;
        QString text;   // message text, or the dialog's filter
        QString title;
        Modality modality = Modality::TakesAllInput;
        FileDialogSpec file;
    };

    // Installed for its lifetime. File dialogs take the next queued name; none
    // left, or an empty name, answers as a cancel. onShow runs while the box is
    // "open", before the call returns.
    class Script {
    public:
        Script();
        ~Script();
        Script(const Script &) = delete;
        Script &operator=(const Script &) = delete;

        std::vector<Record> shown;
        std::deque<QString> fileNames;
        std::function<void(const Record &)> onShow;
    };

private:
    static Script *script_;
    static std::optional<QString> Answer(Record record);
};

}  // namespace vexilo::ui
