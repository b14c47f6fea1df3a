// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/stringtable.h"

#include <QLocale>
#include <QtGlobal>

namespace tqm4 {

namespace {
// Keeps the captions of both languages side by side in one constant table and settles which
// language a run uses. HasString and StringText both go through find, so they agree on which ids
// exist. The language functions build on each other: ChooseLanguage works out the system's
// language first and passes it to LanguageFromName as the fallback for names that are not
// recognised. Nothing here changes after start-up, so the functions share no state beyond the
// table.
struct Entry {
    int id;
    const char16_t *english;
    const char16_t *japanese;
};
// The ids need not be consecutive or sorted, but each should appear once, because a second row
// with the same id would not be reached. The & marks the access key and belongs to the text:
// English can mark a letter of the word, as in "&Detect", while Japanese adds the letter in
// brackets, as in "検出(&D)".
const Entry kTable[] = {
    {1000, u"File(&F)", u"ﾌｧｲﾙ(&F)"},
    {1001, u"New(&N)", u"新規作成(&N)"},
    {1002, u"Open(&O)...", u"開く(&O)..."},
    {1003, u"Save(&S)", u"上書き保存(&S)"},
    {1004, u"Save As(&A)...", u"名前を付けて保存(&A)..."},
    {1005, u"Print Setup(&U)...", u"ﾍﾟｰｼﾞ設定(&U)..."},
    {1006, u"Print(&P)...", u"印刷(&P)..."},
    {1007, u"Exit(&X)...", u"終了(&X)"},
    {1008, u"Edit(&E)", u"編集(&E)"},
    {1009, u"Modify(&M)", u"変更(&M)"},
    {1010, u"View(&V)", u"表示(&V)"},
    {1011, u"Tool Bar(&T)", u"ﾂｰﾙ ﾊﾞｰ(&T)"},
    {1012, u"Tool(&T)", u"ﾂｰﾙ(&T)"},
    {1013, u"COM Port Setup(&C)", u"COM ポートセットアップ(&C)"},
    {1014, u"Help(&H)", u"ﾍﾙﾌﾟ(&H)"},
    {1016, u"About(&A)", u"ﾊﾞｰｼﾞｮﾝ情報(&A)"},
    {1017, u"New", u"新規作成"},
    {1018, u"Open", u"開く"},
    {1019, u"Save", u"上書き保存"},
    {1020, u"Print", u"印刷"},
    {1021, u"Help", u"ﾍﾙﾌﾟ"},
    {1100, u"Status Bar(&S)", u"ｽﾃｰﾀｽﾊﾞｰ(&S)"},
    {1201, u"Import(&I)...", u"ｲﾝﾎﾟｰﾄ(&I)..."},
    {1202, u"Export(&E)...", u"ｴｸｽﾎﾟｰﾄ(&E)..."},
    {1203, u"Read(&R)", u"読み出し(&R)"},
    {1204, u"Write(&W)", u"書き込み(&W)"},
    {1205, u"Settings(&S)", u"設定(&S)"},
    {1206, u"Memory(&M)", u"メモリー(&M)"},
    {1207, u"ALL(&A)", u"すべて(&A)"},
    // Commands of the further menu entries (compare, cut, copy, paste, verify, check, backups,
    // find). Their katakana are half-width, as in the entries above.
    {1300, u"Compare(&C)...", u"比較(&C)..."},
    {1301, u"Cut(&T)", u"切り取り(&T)"},
    {1302, u"Copy(&C)", u"ｺﾋﾟｰ(&C)"},
    {1303, u"Paste(&P)", u"貼り付け(&P)"},
    {1304, u"Verify(&V)", u"照合(&V)"},
    {1305, u"Check(&K)", u"ﾁｪｯｸ(&K)"},
    {1306, u"Open Backups Folder(&B)", u"ﾊﾞｯｸｱｯﾌﾟ ﾌｫﾙﾀﾞを開く(&B)"},
    {1310, u"Find(&F)...", u"検索(&F)..."},
    // Tool > Write > Changes, and the COM port dialog's search for the receiver.
    {1320, u"Changes(&C)...", u"変更分(&C)..."},
    {1321, u"&Detect", u"検出(&D)"},
    {1322, u"&Stop", u"中止(&S)"},
    // File > Import Channel List and File > Export Channel List (channel lists shared with
    // other radios).
    {1330, u"Import Channel List(&L)...", u"ﾁｬﾝﾈﾙ ﾘｽﾄのｲﾝﾎﾟｰﾄ(&L)..."},
    {1331, u"Export Channel List(&H)...", u"ﾁｬﾝﾈﾙ ﾘｽﾄのｴｸｽﾎﾟｰﾄ(&H)..."},
    // File > Import Frequency List and File > Export Frequency List (every list format:
    // channel lists, SDR bookmarks and frequency managers, PortaPack lists).
    {1332, u"Import Frequency List(&Q)...", u"周波数ﾘｽﾄのｲﾝﾎﾟｰﾄ(&Q)..."},
    {1333, u"Export Frequency List(&Y)...", u"周波数ﾘｽﾄのｴｸｽﾎﾟｰﾄ(&Y)..."},
};

// Scans from the top and returns the first match. The pointer leads into the constant table, so it
// stays valid for the whole run; nullptr means that the id has no row.
const Entry *find(int id)
{
    for (const Entry &e : kTable)
        if (e.id == id)
            return &e;
    return nullptr;
}
} // namespace

bool HasString(int id)
{
    return find(id) != nullptr;
}

QString StringText(int id, Language language)
{
    const Entry *e = find(id);
    // A missing row shows up as its number: 1015 is not in the table, so its caption reads "1015"
    // instead of staying blank.
    if (!e)
        return QString::number(id);
    return QString::fromUtf16(language == Language::Japanese ? e->japanese : e->english);
}

Language LanguageForLocale(const QLocale &locale)
{
    const QStringList ui = locale.uiLanguages();
    // Only the first language, the one the user prefers, decides. A list of "en-US", "ja-JP" gives
    // English although Japanese is in it; "ja-JP" in first place gives Japanese.
    if (!ui.isEmpty())
        return ui.first().startsWith(QLatin1String("ja"), Qt::CaseInsensitive) ? Language::Japanese
                                                                                : Language::English;
    // Reached only when the locale names no user-interface languages; its own language decides
    // then.
    return locale.language() == QLocale::Japanese ? Language::Japanese : Language::English;
}

Language LanguageFromName(const QString &name, Language fallback)
{
    // Blanks and case are removed first, so " JA_JP " becomes "ja_jp" and matches the "ja_" prefix
    // below.
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("ja") || n == QLatin1String("jp") || n == QLatin1String("japanese")
        || n.startsWith(QLatin1String("ja_")))
        return Language::Japanese;
    if (n == QLatin1String("en") || n == QLatin1String("english") || n.startsWith(QLatin1String("en_")))
        return Language::English;
    return fallback;
}

Language ChooseLanguage(const QString &commandLineChoice)
{
    const Language system = LanguageForLocale(QLocale::system());
    // A choice that is given but not recognised, such as "fr", leads straight to the system's
    // language; the environment variable is not consulted.
    if (!commandLineChoice.isEmpty())
        return LanguageFromName(commandLineChoice, system);
    // An unset variable and an empty one both give an empty string here, so either way the
    // system's language is used.
    const QString env = qEnvironmentVariable("TQM4_LANG");
    if (!env.isEmpty())
        return LanguageFromName(env, system);
    return system;
}

} // namespace tqm4
