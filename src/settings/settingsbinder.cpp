/*
 * Moves settings between the settings file and the places that hold them at run time: the dialog's
 * controls, the RuntimeSettings values and the host box. collect() gathers those places into a
 * SettingsValues, distribute() spreads one back, and the store does the reading and writing.
 * LoadSettings() starts from collect(), so a value the store leaves alone keeps its present state.
 * Changes to the host list are written at once, but only after LoadSettings() has set m_loaded and
 * not while m_distributing is set.
 */
#include "settings/settingsbinder.h"

#include "base/pathtext.h"
#include "settings/runtimesettings.h"
#include "settings/settingsfile.h"
#include "settings/toptiondlg.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <climits>

SettingsBinder::SettingsBinder(TOptionDlg *dialog, RuntimeSettings *rt, QComboBox *hostBox,
                               Hooks hooks)
    : m_dialog(dialog)
    , m_rt(rt)
    , m_hostBox(hostBox)
    , m_hooks(std::move(hooks))
{
    m_store.setEditorLoadHook(m_hooks.editorLoad);
    m_store.setEditorSaveHook(m_hooks.editorSave);
    if (!m_hostBox)
        return;
    m_dialog->setHostHistoryBox(m_hostBox);
    m_hostWatch = std::make_unique<QObject>();
    // The signals come from the model the box has now; a model set on the box later would not be
    // watched.
    QAbstractItemModel *model = m_hostBox->model();
    const auto changed = [this] { hostListChanged(); };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, m_hostWatch.get(), changed);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, m_hostWatch.get(), changed);
    QObject::connect(model, &QAbstractItemModel::modelReset, m_hostWatch.get(), changed);
    QObject::connect(model, &QAbstractItemModel::dataChanged, m_hostWatch.get(), changed);
}

SettingsBinder::~SettingsBinder() = default;

void SettingsBinder::hostListChanged()
{
    // Before the stored list is read, writing would replace it by whatever
    // the box holds so far.
    if (m_loaded && !m_distributing)
        SaveHostHistory();
}

bool SettingsBinder::SaveHostHistory()
{
    // Without a host box there is nothing to write, which counts as success.
    if (!m_hostBox)
        return true;
    QStringList hosts;
    for (int i = 0; i < m_hostBox->count(); ++i)
        hosts.append(m_hostBox->itemText(i));
    const auto settings = OpenSettingsFile();
    return SettingsStore::SaveHosts(*settings, hosts);
}

SettingsValues SettingsBinder::collect() const
{
    // FileListWidth has no place to be read from here and stays 0; SaveSettings() fills it in.
    SettingsValues v;
    v.TrayIcon = m_dialog->TrayBox->isChecked();
    v.FtpPort = m_rt->FtpPort;
    v.UseProxy = m_rt->UseProxy;
    v.Proxy = m_rt->ProxyHost;
    v.ProxyPort = m_rt->ProxyPort;
    v.PassiveMode = m_dialog->PassiveMode->isChecked();
    v.TimeOut = m_rt->TimeoutSeconds;
    // The idle field may hold an unapplied typo after a Cancel; the idle time
    // in effect is what the keep-alive timer runs on.
    bool ok = false;
    // An empty or non-numeric field falls back to the timer's interval, undoing the factor in
    // distribute(): 30000 ms / 500 gives 60.
    v.FTPIdle = m_dialog->Idle->text().trimmed().toInt(&ok);
    if (!ok)
        v.FTPIdle = m_rt->KeepAliveIntervalMs / 500;
    v.ImageLinks = m_dialog->ImageBox->isChecked();
    v.ImageFiles = m_dialog->ImageExt->text();
    v.BinaryFiles = m_dialog->ExclMemo->toPlainText();
    v.TextFiles = m_dialog->TextMemo->toPlainText();
    v.BatchDownload = m_dialog->BatchDownload->isChecked();
    v.TemplateHotKey = m_hooks.templateHotKey
                           ? m_hooks.templateHotKey().toString(QKeySequence::PortableText)
                           : m_hotKeyText;
    v.SiteManagerAutostart = m_dialog->SiteManagerAutostart->isChecked();
    v.Language = m_dialog->LanguageBox->currentData().toString();
    v.WatchServerFiles = m_dialog->WatchServerFiles->isChecked();
    v.TransferSessions = m_dialog->seSessions->value();
    if (m_hostBox) {
        for (int i = 0; i < m_hostBox->count(); ++i)
            v.Hosts.append(m_hostBox->itemText(i));
    }
    return v;
}

void SettingsBinder::distribute(const SettingsValues &v)
{
    m_dialog->TrayBox->setChecked(v.TrayIcon);
    // The cast loses nothing for loaded values, since the key table limits both ports to 0..65535.
    m_rt->FtpPort = quint16(v.FtpPort);
    m_rt->UseProxy = v.UseProxy;
    m_rt->ProxyHost = v.Proxy;
    m_rt->ProxyPort = quint16(v.ProxyPort);
    m_dialog->PassiveMode->setChecked(v.PassiveMode);
    m_rt->TimeoutSeconds = v.TimeOut;
    m_dialog->TimeOut->setText(QString::number(v.TimeOut));
    m_dialog->Idle->setText(QString::number(v.FTPIdle));
    // Multiplied in 64 bits and then clamped: 60 gives 30000 ms, a negative value gives 0, and
    // 5000000 would exceed an int and becomes INT_MAX.
    m_rt->KeepAliveIntervalMs = int(qBound<qint64>(0, qint64(v.FTPIdle) * 500, qint64(INT_MAX)));
    m_dialog->ImageBox->setChecked(v.ImageLinks);
    m_dialog->BatchDownload->setChecked(v.BatchDownload);
    m_hotKeyText = v.TemplateHotKey;
    if (m_hooks.setTemplateHotKey)
        m_hooks.setTemplateHotKey(
            QKeySequence::fromString(v.TemplateHotKey, QKeySequence::PortableText));
    m_dialog->SiteManagerAutostart->setChecked(v.SiteManagerAutostart);
    // A language this version does not know follows the desktop.
    m_dialog->LanguageBox->setCurrentIndex(qMax(0, m_dialog->LanguageBox->findData(v.Language)));
    m_dialog->WatchServerFiles->setChecked(v.WatchServerFiles);
    m_dialog->seSessions->setValue(v.TransferSessions);
    if (m_hostBox) {
        // Clearing and refilling fire the watched model signals; without the flag a later load
        // would write the half-filled list back to the file.
        m_distributing = true;
        // Refilling the box replaces the text in its edit field, so what the user has typed is
        // kept and put back.
        const QString typed = m_hostBox->currentText();
        m_hostBox->clear();
        m_hostBox->addItems(v.Hosts);
        if (m_hostBox->isEditable())
            m_hostBox->setEditText(typed);
        m_distributing = false;
    }
}

bool SettingsBinder::LoadSettings()
{
    // The store appends the stored hosts to those already in the box without dropping duplicates,
    // so this is meant to run once.
    SettingsValues values = collect();
    const auto settings = OpenSettingsFile();
    const bool readable = m_store.load(*settings, values);
    if (readable) {
        distribute(values);
    } else {
        // Only the empty-extension and port rules apply to the initial values.
        m_rt->FtpPort = quint16(values.FtpPort);
    }
    // Done outside distribute() because the store fills in empty image and binary lists even when
    // the file is unreadable.
    m_dialog->ImageExt->setText(values.ImageFiles);
    // Setting the same text again would needlessly reset the memo's cursor and undo history.
    if (m_dialog->ExclMemo->toPlainText() != values.BinaryFiles)
        m_dialog->ExclMemo->setPlainText(values.BinaryFiles);
    m_rt->ImageExtensions = SplitExtensionList(values.ImageFiles);
    m_rt->BinaryExtensions = SplitExtensionList(values.BinaryFiles);
    if (m_dialog->TextMemo->toPlainText() != values.TextFiles)
        m_dialog->TextMemo->setPlainText(values.TextFiles);
    m_rt->TextExtensions = SettingsStore::TextExtensionsOf(values.TextFiles);
    // An unreadable file leaves nothing to protect: the list is written
    // when it changes either way.
    m_loaded = true;
    return readable;
}

bool SettingsBinder::SaveSettings(int fileListWidth)
{
    // Collected afresh, so the file gets what the controls show at this moment.
    SettingsValues values = collect();
    values.FileListWidth = fileListWidth;
    const auto settings = OpenSettingsFile();
    return m_store.save(*settings, values);
}
