#include "platform/common_dialogs.h"
#include "platform/dialog.h"
#include "platform/internal.h"
#include "platform/messages.h"
#include "platform/testing.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>

#include <cstring>
#include <dirent.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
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

// Paths are the file system's bytes from the program to the file system and back. Qt holds
// names as Unicode: the dialog shows them decoded, and a name that is not valid in the
// locale's encoding comes back from it changed; it is found again among the folder's names.
std::string start_folder(const OPENFILENAME* ofn)
{
    if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir)
        return ofn->lpstrInitialDir;
    return QFile::encodeName(QDir::currentPath()).toStdString();
}

std::string proposed_name(const OPENFILENAME* ofn)
{
    return ofn->lpstrFile ? std::string(ofn->lpstrFile) : std::string();
}

std::string joined(const std::string& folder, const std::string& name)
{
    if (name.empty() || name[0] == '/' || folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

QString caption(const OPENFILENAME* ofn, bool save)
{
    if (ofn->lpstrTitle && *ofn->lpstrTitle)
        return QString::fromLatin1(ofn->lpstrTitle);
    return save ? "Save As" : "Open";
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool is_regular(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The entry of folder whose decoded name is shown; empty when none or more than one is.
std::string listed_name(const std::string& folder, const QString& shown)
{
    std::string found;
    int matches = 0;
    if (DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (QFile::decodeName(entry->d_name) == shown) {
                found = entry->d_name;
                ++matches;
            }
        ::closedir(dir);
    }
    return matches == 1 ? found : std::string();
}

// The folder's entries the dialog cannot list: Qt leaves out every name that does not decode
// to Unicode and back to the same bytes (not valid UTF-8). Counted as the dialog would show
// them: folders, and files that pass the filter; no hidden names.
int unlisted_names(const std::string& folder, const QStringList& patterns)
{
    int count = 0;
    if (DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            const QString shown = QFile::decodeName(name);
            if (name[0] == '.' || QFile::encodeName(shown) == name)
                continue;
            struct stat st {};
            if (::stat(joined(folder, name).c_str(), &st) != 0)
                continue;
            if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && (patterns.isEmpty() || QDir::match(patterns, shown))))
                ++count;
        }
        ::closedir(dir);
    }
    return count;
}

QString unlisted_notice(int count)
{
    if (count == 0)
        return {};
    return count == 1 ? "1 name in this folder is not valid UTF-8 and cannot be listed here. To open it, name it "
                        "on the command line, or rename it."
                      : QString::number(count) + " names in this folder are not valid UTF-8 and cannot be listed "
                        "here. To open one, name it on the command line, or rename it.";
}

// A line under the dialog's own controls that says so for the folder shown, whenever it or the
// filter changes.
void tell_unlisted_names(QFileDialog& dialog, const std::vector<Filter>& filters)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return;
    auto* notice = new QLabel(&dialog);
    notice->setObjectName("unlisted names");
    notice->setWordWrap(true);
    grid->addWidget(notice, grid->rowCount(), 0, 1, grid->columnCount());
    auto update = [&dialog, &filters, notice](const std::string& folder) {
        QStringList patterns;
        for (const Filter& f : filters)
            if (qt_filter(f) == dialog.selectedNameFilter())
                patterns = f.patterns;
        const QString text = unlisted_notice(unlisted_names(folder, patterns));
        notice->setText(text);
        notice->setVisible(!text.isEmpty());
    };
    auto shown_folder = [&dialog] { return QFile::encodeName(dialog.directory().absolutePath()).toStdString(); };
    // Every way of changing the folder (typed, picked, Back, setDirectory) moves the listing's root.
    if (auto* listing = dialog.findChild<QFileSystemModel*>())
        QObject::connect(listing, &QFileSystemModel::rootPathChanged, notice,
                         [=](const QString& path) { update(QFile::encodeName(path).toStdString()); });
    QObject::connect(&dialog, &QFileDialog::filterSelected, notice, [=] { update(shown_folder()); });
    update(shown_folder());
}

} // namespace

std::string file_system_path(const QString& shown, const std::vector<std::string>& known)
{
    for (const std::string& path : known)
        if (QFile::decodeName(path.c_str()) == shown)
            return path;
    const std::string encoded = QFile::encodeName(shown).toStdString();
    if (exists(encoded) || !shown.startsWith('/'))
        return encoded;
    // Part by part: each part as it encodes when the file system holds that, else the one
    // listed name that shows as it.
    std::string path;
    const QStringList parts = shown.split('/', Qt::SkipEmptyParts);
    for (qsizetype k = 0; k < parts.size(); ++k) {
        std::string part = QFile::encodeName(parts[k]).toStdString();
        if (!exists(path + "/" + part)) {
            const std::string listed = listed_name(path, parts[k]);
            if (!listed.empty())
                part = listed;
        }
        path += "/" + part;
    }
    return path.empty() ? encoded : path;
}

namespace {

// One showing of the dialog; false on Cancel.
bool ask_for_file(OPENFILENAME* ofn, bool save, std::string* path)
{
    std::vector<Filter> filters = parse_filter(ofn->lpstrFilter);
    const std::string folder = start_folder(ofn);
    ModalShown shown;
    shown.kind = save ? "GetSaveFileName" : "GetOpenFileName";
    shown.caption = caption(ofn, save).toStdString();
    shown.text = folder;
    shown.controls = {{1, proposed_name(ofn)}};
    for (const Filter& f : filters)
        shown.items.push_back({int(shown.items.size() + 1), qt_filter(f).toStdString()});
    shown.owner = ofn->hwndOwner;
    shown.flags = ofn->Flags;
    shown.cancel_value = FALSE;
    shown.buttons = {save ? "Save" : "Open", "Cancel"};
    INT_PTR result = FALSE;
    if (take_modal_answer(shown, &result)) {
        *path = joined(folder, shown.reply);
        result = result && !path->empty();
        shown.result = result;
        note_modal_result(shown);
        return result;
    }
    QWidget* owner = ofn->hwndOwner ? window_widget(ofn->hwndOwner) : nullptr;
    QFileDialog dialog(owner ? owner->window() : nullptr, caption(ofn, save), QFile::decodeName(folder.c_str()));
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
    const std::string proposed = proposed_name(ofn);
    if (!proposed.empty())
        dialog.selectFile(QFile::decodeName(proposed.c_str()));
    dialog.setObjectName(QString::fromStdString(shown.kind));
    tell_unlisted_names(dialog, filters);
    bool accepted = run_toolkit_dialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (accepted) {
        // The proposed name comes back as the dialog showed it: it stands for its own bytes.
        *path = file_system_path(dialog.selectedFiles().first(), {joined(folder, proposed)});
        int index = int(names.indexOf(dialog.selectedNameFilter()));
        if (index >= 0)
            ofn->nFilterIndex = DWORD(index + 1);
    }
    shown.result = accepted;
    note_modal_result(shown);
    return accepted;
}

std::string name_part(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name typed without an extension gets the default one; on opening, a file that exists
// under the typed name is taken as it is.
std::string with_default_extension(const std::string& path, LPCSTR ext, bool save)
{
    if (!ext || !*ext || name_part(path).find('.') != std::string::npos)
        return path;
    if (!save && is_regular(path))
        return path;
    return path + "." + ext;
}

bool confirm(HWND owner, const std::string& text, const QString& title, UINT icon)
{
    return MessageBox(owner, text.c_str(), title.toStdString().c_str(), MB_YESNO | icon) == IDYES;
}

// The answer passes the checks the flags ask for; false sends the user back to the dialog.
bool acceptable(const OPENFILENAME* ofn, bool save, const std::string& path)
{
    const bool there = exists(path);
    QString title = caption(ofn, save);
    if (save && there && (ofn->Flags & OFN_OVERWRITEPROMPT))
        return confirm(ofn->hwndOwner, path + " already exists.\nDo you want to replace it?", title, MB_ICONWARNING);
    if (!there && (ofn->Flags & OFN_CREATEPROMPT))
        return confirm(ofn->hwndOwner, path + "\nThis file does not exist.\nDo you want to create it?", title,
                       MB_ICONQUESTION);
    if (!save && !there && (ofn->Flags & OFN_FILEMUSTEXIST)) {
        const std::string t = path + "\nThe file was not found.";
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
        const std::string ext = has_ext ? path.substr(dot + 1) : std::string();
        if (strcasecmp(ext.c_str(), ofn->lpstrDefExt) != 0)
            ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    }
}

BOOL file_dialog(OPENFILENAME* ofn, bool save)
{
    last_error = 0;
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0)
        return FALSE;
    std::string path;
    for (;;) {
        if (!ask_for_file(ofn, save, &path))
            return FALSE;
        path = with_default_extension(path, ofn->lpstrDefExt, save);
        // Told before any question about the file, whose answer could not be used.
        if (path.size() + 1 > ofn->nMaxFile) {
            last_error = FNERR_BUFFERTOOSMALL;
            return FALSE;
        }
        if (acceptable(ofn, save, path))
            break;
    }
    store_result(ofn, path);
    return TRUE;
}

} // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) { return file_dialog(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return file_dialog(ofn, true); }
DWORD CommDlgExtendedError() { return last_error; }
