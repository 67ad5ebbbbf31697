/*
 * Posts a notice by trying a toast first and a tray balloon second. The toast needs the process
 * and a Start-menu shortcut to carry one application id, so that is settled before a PowerShell
 * process is started to show it. The caller gets its answer once that process has started; if it
 * later ends with an error, a handler shows the balloon instead. That handler and the delayed
 * clean-up of the helper objects need a running Qt event loop.
 */
#include "app/windows_notification.h"

#ifdef Q_OS_WIN

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QProcess>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>

#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <propidl.h>
#include <propsys.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstring>

#ifdef _MSC_VER
#pragma comment(lib, "ole32.lib")
#pragma comment(lib, "shell32.lib")
#pragma comment(lib, "uuid.lib")
#endif

namespace {

// The same id goes to the process, the shortcut and the toast notifier, and the three must match
// for Windows to accept the toast.
constexpr const wchar_t* APP_ID = L"Zelvanor.Zelvanor";

// System.AppUserModel.ID, the property that ties a shortcut to the id.
const PROPERTYKEY APP_ID_PROPERTY = {
    {0x9F4C2855, 0x9F79, 0x4B39, {0xA8, 0xD0, 0xE1, 0xD4, 0x2D, 0xE1, 0xD5, 0xF3}}, 5};

std::wstring wide(const QString& text) { return text.toStdWString(); }

// Returns an empty string when the folder can't be found, which toast_identity() takes as a reason
// to give up on toasts. The folder is the current user's own, and its buffer is freed only after
// the text has been copied.
QString start_menu_shortcut() {
    PWSTR folder = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_Programs, 0, nullptr, &folder))) return QString();
    const QString path = QString::fromWCharArray(folder) + QStringLiteral("\\Zelvanor.lnk");
    CoTaskMemFree(folder);
    return path;
}

bool create_shortcut_with_id(const QString& link_path) {
    // This fails if the thread already uses COM in another mode. The link is still attempted then,
    // but only a successful call is balanced by CoUninitialize() at the end, after the interfaces
    // have been released.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool saved = false;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
        const QString folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
        link->SetPath(wide(program).c_str());
        link->SetWorkingDirectory(wide(folder).c_str());
        IPropertyStore* store = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPropertyStore, reinterpret_cast<void**>(&store)))) {
            PROPVARIANT value;
            PropVariantInit(&value);
            // The size includes the closing null: 17 characters plus one, at two bytes each, make
            // 36 bytes.
            const size_t bytes = (std::wcslen(APP_ID) + 1) * sizeof(wchar_t);
            value.vt = VT_LPWSTR;
            // The string must come from the COM allocator, because PropVariantClear() below frees
            // it with the matching call.
            value.pwszVal = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
            if (value.pwszVal) {
                std::memcpy(value.pwszVal, APP_ID, bytes);
                // The id has to be committed to the link object before Save() writes that object
                // to disk, or the file would lack it. The function returns true only if each step
                // up to the save succeeds.
                if (SUCCEEDED(store->SetValue(APP_ID_PROPERTY, value)) && SUCCEEDED(store->Commit())) {
                    IPersistFile* file = nullptr;
                    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
                        saved = SUCCEEDED(file->Save(wide(link_path).c_str(), TRUE));
                        file->Release();
                    }
                }
            }
            PropVariantClear(&value);
            store->Release();
        }
        link->Release();
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return saved;
}

// The id under which Windows accepts this program's toasts: the process
// carries it, and a Start-menu shortcut with it exists (made once).
bool toast_identity() {
    SetCurrentProcessExplicitAppUserModelID(APP_ID);
    const QString link = start_menu_shortcut();
    if (link.isEmpty()) return false;
    // An existing link is accepted by its path alone, so creation runs only while no file is
    // there.
    return QFileInfo::exists(link) || create_shortcut_with_id(link);
}

bool show_tray_balloon(const QString& title, const QString& body) {
    // A tray icon needs the widgets application; under a plain core application, or with none at
    // all, the balloon is declined.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages()) return false;
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
    auto* tray = new QSystemTrayIcon(icon, QCoreApplication::instance());
    tray->setToolTip(QStringLiteral("Zelvanor"));
    tray->show();
    // The balloon asks for 10 seconds and the icon is deleted after 20, so it outlasts the time
    // asked for. The application is its parent and deletes it if the program ends sooner.
    tray->showMessage(title, body, QSystemTrayIcon::Information, 10000);
    // The icon leaves the tray with the object.
    QTimer::singleShot(20000, tray, &QObject::deleteLater);
    return true;
}

// PowerShell reads all of these as single quotes; doubling each keeps the
// text one literal string whatever the caller put in it.
QString powershell_literal(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    // For example, it's becomes 'it''s', which PowerShell reads back as it's.
    for (const QChar c : text) {
        out += c;
        if (c == QLatin1Char('\'') || c == QChar(0x2018) || c == QChar(0x2019) || c == QChar(0x201A) ||
            c == QChar(0x201B))
            out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

// Shows the toast from a hidden PowerShell process that the program does not
// wait for. A script error ends it with a non-zero code, and then the notice
// goes to the tray balloon, so a refused toast is never the end of it.
bool start_toast_process(const QString& title, const QString& body) {
    // The three texts are filled in by one arg() call, so a title that contains %2 is not itself
    // replaced. The Stop setting turns script errors into a failing exit, and exit 3 reports that
    // notifications are switched off; both lead to the balloon.
    const QString script =
        QStringLiteral(
            "$ErrorActionPreference = 'Stop'\n"
            "[Windows.UI.Notifications.ToastNotificationManager, Windows.UI.Notifications, "
            "ContentType = WindowsRuntime] > $null\n"
            "$x = [Windows.UI.Notifications.ToastNotificationManager]::GetTemplateContent("
            "[Windows.UI.Notifications.ToastTemplateType]::ToastText02)\n"
            "$t = $x.GetElementsByTagName('text')\n"
            "$t.Item(0).AppendChild($x.CreateTextNode(%1)) > $null\n"
            "$t.Item(1).AppendChild($x.CreateTextNode(%2)) > $null\n"
            "$n = [Windows.UI.Notifications.ToastNotification]::new($x)\n"
            "$notifier = [Windows.UI.Notifications.ToastNotificationManager]::CreateToastNotifier(%3)\n"
            "if ($notifier.Setting -ne [Windows.UI.Notifications.NotificationSetting]::Enabled) { exit 3 }\n"
            "$notifier.Show($n)\n"
            "exit 0\n")
            .arg(powershell_literal(title), powershell_literal(body),
                 powershell_literal(QString::fromWCharArray(APP_ID)));
    // The -EncodedCommand option expects Base64 of UTF-16 little-endian text, which is how QString
    // holds it in memory on Windows. Each unit is two bytes, hence the doubled size. Encoding also
    // spares the script from command-line quoting.
    const QByteArray utf16le(reinterpret_cast<const char*>(script.utf16()), static_cast<qsizetype>(script.size() * 2));
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(QStringLiteral("powershell.exe"));
    process->setArguments({QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
                           QStringLiteral("-WindowStyle"), QStringLiteral("Hidden"),
                           QStringLiteral("-EncodedCommand"), QString::fromLatin1(utf16le.toBase64())});
    // Connected before the start, so that even a very quick exit is noticed. Title and body are
    // captured by value because the handler runs after this function has returned.
    QObject::connect(process, &QProcess::finished, process,
                     [process, title, body](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0) show_tray_balloon(title, body);
                         process->deleteLater();
                     });
    process->start();
    // Blocks the caller for up to five seconds. On failure the handler is disconnected first,
    // since the caller shows the balloon itself and a second one must not follow.
    if (!process->waitForStarted(5000)) {
        process->disconnect();
        process->deleteLater();
        return false;
    }
    return true;
}

}  // namespace

ShellResult post_windows_notification(const QString& title, const QString& body) {
    // Success here means that the toast process started, not that the toast was seen. A failed
    // identity skips the process and goes straight to the balloon.
    if (toast_identity() && start_toast_process(title, body)) return ShellResult::success();
    if (show_tray_balloon(title, body)) return ShellResult::success();
    return ShellResult::failure(
        QStringLiteral("Windows accepted neither a notification nor a tray message for this program."));
}

#endif
