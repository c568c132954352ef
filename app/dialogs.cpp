#include "app/dialogs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace vexilo::ui {

Dialogs::Script *Dialogs::script_ = nullptr;

Dialogs::Script::Script() { script_ = this; }
Dialogs::Script::~Script() { script_ = nullptr; }

std::optional<QString> Dialogs::Answer(Record record)
{
    Script &script = *script_;
    script.shown.push_back(record);
    if (script.onShow)
        script.onShow(script.shown.back());
    if (record.type != Record::Type::OpenFile && record.type != Record::Type::SaveFile)
        return std::nullopt;
    if (script.fileNames.empty())
        return std::nullopt;
    QString name = script.fileNames.front();
    script.fileNames.pop_front();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

QString Dialogs::ApplicationTitle()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void Dialogs::Announce(const QString &text, Modality modality)
{
    if (script_) {
        Answer({Record::Type::Announcement, text, kBlankTitle, modality, {}});
        return;
    }
    QMessageBox box(QMessageBox::Information, kBlankTitle, text, QMessageBox::Ok);
    if (modality == Modality::TakesAllInput) {
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        return;
    }
    // Owned by no window and modal to none: the main window stays usable.
    box.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
    box.show();
    loop.exec();
}

void Dialogs::ShowError(const QString &text)
{
    if (script_) {
        Answer({Record::Type::Error, text, ApplicationTitle(), Modality::TakesAllInput, {}});
        return;
    }
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

namespace {

std::optional<QString> RunFileDialog(const FileDialogSpec &spec, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (mode == QFileDialog::AcceptSave)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(spec.filter);
    dialog.setDefaultSuffix(spec.defaultSuffix);
    if (!spec.suggestedName.isEmpty())
        dialog.selectFile(spec.suggestedName);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> Dialogs::ChooseOpenFile(const FileDialogSpec &spec)
{
    if (script_)
        return Answer({Record::Type::OpenFile, spec.filter, {}, Modality::TakesAllInput, spec});
    return RunFileDialog(spec, QFileDialog::AcceptOpen);
}

std::optional<QString> Dialogs::ChooseSaveFile(const FileDialogSpec &spec)
{
    if (script_)
        return Answer({Record::Type::SaveFile, spec.filter, {}, Modality::TakesAllInput, spec});
    return RunFileDialog(spec, QFileDialog::AcceptSave);
}

}  // namespace vexilo::ui
