#include "platform/common_dialogs.h"
#include "platform/dialog.h"
#include "platform/internal.h"
#include "platform/messages.h"
#include "platform/testing.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <cstring>
#include <string>
#include <vector>

namespace {

DWORD last_error = 0;

struct Filter {
    QString name;
    QStringList patterns;
};

std::vector<Filter> parse_filter(LPCSTR f)
{
    std::vector<Filter> filters;
    while (f && *f) {
        Filter filter{QString::fromLatin1(f), {}};
        f += std::strlen(f) + 1;
        if (!*f)
            break;
        filter.patterns = QString::fromLatin1(f).split(';', Qt::SkipEmptyParts);
        f += std::strlen(f) + 1;
        filters.push_back(filter);
    }
    return filters;
}

QString qt_filter(const Filter& f)
{
    return f.name + " (" + f.patterns.join(' ') + ")";
}

QString start_folder(const OPENFILENAME* ofn)
{
    if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir)
        return QString::fromLocal8Bit(ofn->lpstrInitialDir);
    return QDir::currentPath();
}

QString proposed_name(const OPENFILENAME* ofn)
{
    return ofn->lpstrFile ? QString::fromLocal8Bit(ofn->lpstrFile) : QString();
}

QString caption(const OPENFILENAME* ofn, bool save)
{
    if (ofn->lpstrTitle && *ofn->lpstrTitle)
        return QString::fromLatin1(ofn->lpstrTitle);
    return save ? "Save As" : "Open";
}

// One showing of the dialog; false on Cancel.
bool ask_for_file(OPENFILENAME* ofn, bool save, QString* path)
{
    std::vector<Filter> filters = parse_filter(ofn->lpstrFilter);
    ModalShown shown;
    shown.kind = save ? "GetSaveFileName" : "GetOpenFileName";
    shown.caption = caption(ofn, save).toStdString();
    shown.text = start_folder(ofn).toStdString();
    shown.controls = {{1, proposed_name(ofn).toStdString()}};
    for (const Filter& f : filters)
        shown.items.push_back({int(shown.items.size() + 1), qt_filter(f).toStdString()});
    shown.owner = ofn->hwndOwner;
    shown.flags = ofn->Flags;
    shown.cancel_value = FALSE;
    shown.buttons = {save ? "Save" : "Open", "Cancel"};
    INT_PTR result = FALSE;
    if (take_modal_answer(shown, &result)) {
        *path = QString::fromLocal8Bit(shown.reply.c_str());
        if (!path->isEmpty() && QFileInfo(*path).isRelative())
            *path = QDir(start_folder(ofn)).filePath(*path);
        result = result && !path->isEmpty();
        shown.result = result;
        note_modal_result(shown);
        return result;
    }
    QWidget* owner = ofn->hwndOwner ? window_widget(ofn->hwndOwner) : nullptr;
    QFileDialog dialog(owner ? owner->window() : nullptr, caption(ofn, save), start_folder(ofn));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // asked below, as the flags say
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save || (ofn->Flags & OFN_CREATEPROMPT) ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList names;
    for (const Filter& f : filters)
        names << qt_filter(f);
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        int index = ofn->nFilterIndex ? int(ofn->nFilterIndex) - 1 : 0;
        if (index >= 0 && index < names.size())
            dialog.selectNameFilter(names[index]);
    }
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt)
        dialog.setDefaultSuffix(QString::fromLatin1(ofn->lpstrDefExt));
    if (!proposed_name(ofn).isEmpty())
        dialog.selectFile(proposed_name(ofn));
    bool accepted = run_toolkit_dialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (accepted) {
        *path = dialog.selectedFiles().first();
        int index = int(names.indexOf(dialog.selectedNameFilter()));
        if (index >= 0)
            ofn->nFilterIndex = DWORD(index + 1);
    }
    shown.result = accepted;
    note_modal_result(shown);
    return accepted;
}

// A name typed without an extension gets the default one; on opening, a file that exists
// under the typed name is taken as it is.
QString with_default_extension(const QString& path, LPCSTR ext, bool save)
{
    if (!ext || !*ext || QFileInfo(path).fileName().contains('.'))
        return path;
    if (!save && QFileInfo(path).isFile())
        return path;
    return path + "." + QString::fromLatin1(ext);
}

bool confirm(HWND owner, const QString& text, const QString& title, UINT icon)
{
    std::string t = text.toLocal8Bit().toStdString(), c = title.toStdString();
    return MessageBox(owner, t.c_str(), c.c_str(), MB_YESNO | icon) == IDYES;
}

// The answer passes the checks the flags ask for; false sends the user back to the dialog.
bool acceptable(const OPENFILENAME* ofn, bool save, const QString& path)
{
    QFileInfo info(path);
    QString title = caption(ofn, save);
    if (save && info.exists() && (ofn->Flags & OFN_OVERWRITEPROMPT))
        return confirm(ofn->hwndOwner, path + " already exists.\nDo you want to replace it?", title, MB_ICONWARNING);
    if (!info.exists() && (ofn->Flags & OFN_CREATEPROMPT))
        return confirm(ofn->hwndOwner, path + "\nThis file does not exist.\nDo you want to create it?", title,
                       MB_ICONQUESTION);
    if (!save && !info.exists() && (ofn->Flags & OFN_FILEMUSTEXIST)) {
        std::string t = (path + "\nThe file was not found.").toLocal8Bit().toStdString();
        MessageBox(ofn->hwndOwner, t.c_str(), title.toStdString().c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

void store_result(OPENFILENAME* ofn, const std::string& path)
{
    std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    auto slash = path.rfind('/');
    std::size_t name_at = slash == std::string::npos ? 0 : slash + 1;
    auto dot = path.rfind('.');
    bool has_ext = dot != std::string::npos && dot >= name_at;
    ofn->nFileOffset = WORD(name_at);
    ofn->nFileExtension = WORD(has_ext ? dot + 1 : path.size());
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        std::string title = path.substr(name_at).substr(0, ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, title.c_str(), title.size() + 1);
    }
    ofn->Flags &= ~OFN_EXTENSIONDIFFERENT;
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt) {
        QString ext = has_ext ? QString::fromLocal8Bit(path.c_str() + dot + 1) : QString();
        if (ext.compare(QString::fromLatin1(ofn->lpstrDefExt), Qt::CaseInsensitive) != 0)
            ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    }
}

BOOL file_dialog(OPENFILENAME* ofn, bool save)
{
    last_error = 0;
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0)
        return FALSE;
    QString path;
    for (;;) {
        if (!ask_for_file(ofn, save, &path))
            return FALSE;
        path = with_default_extension(path, ofn->lpstrDefExt, save);
        if (acceptable(ofn, save, path))
            break;
    }
    std::string bytes = path.toLocal8Bit().toStdString();
    if (bytes.size() + 1 > ofn->nMaxFile) {
        last_error = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    store_result(ofn, bytes);
    return TRUE;
}

} // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) { return file_dialog(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return file_dialog(ofn, true); }
DWORD CommDlgExtendedError() { return last_error; }
