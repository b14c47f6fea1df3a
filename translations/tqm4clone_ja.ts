<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
    <context>
        <name>Backups</name>
        <message>
            <source>Backup failed: %1: %2</source>
            <translation>ﾊﾞｯｸｱｯﾌﾟに失敗しました: %1: %2</translation>
        </message>
        <message>
            <source>(no folder)</source>
            <translation>(ﾌｫﾙﾀﾞなし)</translation>
        </message>
        <message>
            <source>no backups folder is known</source>
            <translation>ﾊﾞｯｸｱｯﾌﾟ ﾌｫﾙﾀﾞが分かりません</translation>
        </message>
        <message>
            <source>the folder cannot be made</source>
            <translation>ﾌｫﾙﾀﾞを作成できません</translation>
        </message>
        <message>
            <source>no free file name</source>
            <translation>空いているﾌｧｲﾙ名がありません</translation>
        </message>
    </context>
    <context>
        <name>ChannelCommands</name>
        <message>
            <source>Clear can be undone with Edit &gt; Undo.</source>
            <translation>ｸﾘｱは [編集] &gt; [元に戻す] で元に戻せます。</translation>
        </message>
    </context>
    <context>
        <name>ChannelList</name>
        <message>
            <source>no mode: FM</source>
            <translation>ﾓｰﾄﾞなし: FM</translation>
        </message>
        <message>
            <source>step %1 kHz: %2</source>
            <translation>ｽﾃｯﾌﾟ %1 kHz: %2</translation>
        </message>
        <message>
            <source>duplex %1: shift OFF</source>
            <translation>ﾃﾞｭﾌﾟﾚｯｸｽ %1: ｼﾌﾄ OFF</translation>
        </message>
        <message>
            <source>offset %1 MHz: shift OFF</source>
            <translation>ｵﾌｾｯﾄ %1 MHz: ｼﾌﾄ OFF</translation>
        </message>
        <message>
            <source>offset %1 MHz: %2</source>
            <translation>ｵﾌｾｯﾄ %1 MHz: %2</translation>
        </message>
        <message>
            <source>no tone frequency: %1</source>
            <translation>ﾄｰﾝ周波数なし: %1</translation>
        </message>
        <message>
            <source>tone %1 Hz: %2</source>
            <translation>ﾄｰﾝ %1 Hz: %2</translation>
        </message>
        <message>
            <source>tone mode %1: option OFF</source>
            <translation>ﾄｰﾝ ﾓｰﾄﾞ %1: ｵﾌﾟｼｮﾝ OFF</translation>
        </message>
        <message>
            <source>skip %1: off</source>
            <translation>ｽｷｯﾌﾟ %1: ｵﾌ</translation>
        </message>
        <message>
            <source>note cut to %1 bytes</source>
            <translation>ﾉｰﾄを %1 ﾊﾞｲﾄに短縮</translation>
        </message>
        <message>
            <source>replaces line %1</source>
            <translation>%1 行目を置き換え</translation>
        </message>
        <message>
            <source>step %1: the usual step</source>
            <translation>ｽﾃｯﾌﾟ %1: 通常のｽﾃｯﾌﾟ</translation>
        </message>
        <message>
            <source>no usual step fits %1 MHz: 5KHz</source>
            <translation>%1 MHz に合う通常のｽﾃｯﾌﾟがない: 5KHz</translation>
        </message>
        <message>
            <source>line break in the note: a space</source>
            <translation>ﾉｰﾄの改行: ｽﾍﾟｰｽ</translation>
        </message>
        <message>
            <source>note longer than the edit dialog's %1 characters: kept whole</source>
            <translation>ﾉｰﾄが編集ﾀﾞｲｱﾛｸﾞの %1 文字より長い: そのまま保持</translation>
        </message>
        <message>
            <source>The list names no modulation: every channel is FM.</source>
            <translation>ﾘｽﾄに変調方式がありません。すべてのﾁｬﾝﾈﾙを FM にします。</translation>
        </message>
        <message>
            <source>Banks %1 to 49 held no channel: their sizes are now 0.</source>
            <translation>ﾊﾞﾝｸ %1～49 にはﾁｬﾝﾈﾙがありませんでした。これらのｻｲｽﾞは 0 になりました。</translation>
        </message>
        <message>
            <source>no group: after the banks</source>
            <translation>ｸﾞﾙｰﾌﾟなし: ﾊﾞﾝｸの後</translation>
        </message>
        <message>
            <source>%1 fields, not 5</source>
            <translation>ﾌｨｰﾙﾄﾞが 5 でなく %1</translation>
        </message>
        <message>
            <source>converter shift %1 Hz: not applied</source>
            <translation>ｺﾝﾊﾞｰﾀｰ ｼﾌﾄ %1 Hz: 適用しない</translation>
        </message>
        <message>
            <source>the bookmark is no object</source>
            <translation>ﾌﾞｯｸﾏｰｸがｵﾌﾞｼﾞｪｸﾄではない</translation>
        </message>
        <message>
            <source>no f=, a= or r=</source>
            <translation>f=、a=、r= がない</translation>
        </message>
    </context>
    <context>
        <name>Check</name>
        <message>
            <source>Bank %1 row %2</source>
            <translation>Bank %1 の %2 行目</translation>
        </message>
        <message>
            <source>Memory %1 (no bank)</source>
            <translation>ﾒﾓﾘｰ %1 (ﾊﾞﾝｸなし)</translation>
        </message>
        <message>
            <source>Program Scan %1</source>
            <translation>Program Scan %1</translation>
        </message>
        <message>
            <source>Seach Pass %1</source>
            <translation>Seach Pass %1</translation>
        </message>
        <message>
            <source>Priority %1</source>
            <translation>Priority %1</translation>
        </message>
        <message>
            <source>%1 lies in a cellular telephone range the receiver refuses</source>
            <translation>%1 は受信機が受け付けない携帯電話の周波数帯にあります</translation>
        </message>
        <message>
            <source>%1 lies outside the bands of %2</source>
            <translation>%1 は %2 のﾊﾞﾝﾄﾞの範囲外です</translation>
        </message>
        <message>
            <source>step %1 is not offered by %2</source>
            <translation>ｽﾃｯﾌﾟ %1 は %2 にはありません</translation>
        </message>
        <message>
            <source>%1 is also in Seach Pass %2</source>
            <translation>%1 は Seach Pass %2 にもあります</translation>
        </message>
        <message>
            <source>Program Scan pair %1</source>
            <translation>Program Scan ﾍﾟｱ %1</translation>
        </message>
        <message>
            <source>edge A (%1) lies above edge B (%2)</source>
            <translation>ｴｯｼﾞ A (%1) がｴｯｼﾞ B (%2) より上にあります</translation>
        </message>
        <message>
            <source>Banks</source>
            <translation>ﾊﾞﾝｸ</translation>
        </message>
        <message>
            <source>the bank sizes add up to %1, more than 1000; saving or writing cuts them</source>
            <translation>ﾊﾞﾝｸのﾁｬﾝﾈﾙ数の合計が %1 で、1000 を超えています。保存や書き込みで切り詰められます</translation>
        </message>
        <message>
            <source>Bank %1</source>
            <translation>Bank %1</translation>
        </message>
        <message>
            <source>is linked but holds no channel</source>
            <translation>ﾘﾝｸされていますが、ﾁｬﾝﾈﾙがありません</translation>
        </message>
        <message>
            <source>No problems found.</source>
            <translation>問題は見つかりませんでした。</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
    </context>
    <context>
        <name>Clipboard</name>
        <message>
            <source>a VFO band</source>
            <translation>VFO ﾊﾞﾝﾄﾞ</translation>
        </message>
        <message>
            <source>repeated label</source>
            <translation>ﾗﾍﾞﾙの重複</translation>
        </message>
        <message>
            <source>no slot left in the view</source>
            <translation>表示中のﾋﾞｭｰに空きｽﾛｯﾄがない</translation>
        </message>
        <message>
            <source>Nothing pasted: a quote is not closed</source>
            <translation>貼り付けませんでした: 引用符が閉じていません</translation>
        </message>
        <message>
            <source>Nothing pasted: a train value is too large</source>
            <translation>貼り付けませんでした: 値が大きすぎます</translation>
        </message>
        <message>
            <source>Nothing pasted: the text ends inside a record</source>
            <translation>貼り付けませんでした: ﾚｺｰﾄﾞの途中で文字列が終わっています</translation>
        </message>
        <message>
            <source>Nothing to paste</source>
            <translation>貼り付けるものがありません</translation>
        </message>
        <message>
            <source>1 row pasted</source>
            <translation>1 行を貼り付けました</translation>
        </message>
        <message>
            <source>%1 rows pasted</source>
            <translation>%1 行を貼り付けました</translation>
        </message>
        <message>
            <source>%1 %2</source>
            <translation>%2 %1 件</translation>
        </message>
        <message>
            <source>%1, %2 not pasted (%3)</source>
            <translation>%1。%2 行は貼り付けませんでした (%3)</translation>
        </message>
        <message>
            <source>, </source>
            <translation>、</translation>
        </message>
    </context>
    <context>
        <name>Compare</name>
        <message>
            <source>Settings</source>
            <translation>設定</translation>
        </message>
        <message>
            <source>VFO bands</source>
            <translation>VFO ﾊﾞﾝﾄﾞ</translation>
        </message>
        <message>
            <source>Banks and links</source>
            <translation>ﾊﾞﾝｸとﾘﾝｸ</translation>
        </message>
        <message>
            <source>Channels</source>
            <translation>ﾁｬﾝﾈﾙ</translation>
        </message>
        <message>
            <source>Enable flags</source>
            <translation>有効ﾌﾗｸﾞ</translation>
        </message>
        <message>
            <source>Notes</source>
            <translation>ﾒﾓ</translation>
        </message>
        <message>
            <source>Receiver blocks</source>
            <translation>受信機のﾌﾞﾛｯｸ</translation>
        </message>
        <message>
            <source>All row %1 (no bank)</source>
            <translation>すべて 行 %1（ﾊﾞﾝｸなし）</translation>
        </message>
        <message>
            <source>Bank %1 row %2</source>
            <translation>ﾊﾞﾝｸ %1 行 %2</translation>
        </message>
        <message>
            <source>Program Scan row </source>
            <translation>ﾌﾟﾛｸﾞﾗﾑ ｽｷｬﾝ 行 </translation>
        </message>
        <message>
            <source>Seach Pass row %1</source>
            <translation>ｻｰﾁ ﾊﾟｽ 行 %1</translation>
        </message>
        <message>
            <source>Priority row %1</source>
            <translation>ﾌﾟﾗｲｵﾘﾃｨ 行 %1</translation>
        </message>
        <message>
            <source>Spare slot %1</source>
            <translation>予備ｽﾛｯﾄ %1</translation>
        </message>
    </context>
    <context>
        <name>Document</name>
        <message>
            <source>Clear</source>
            <translation>ｸﾘｱ</translation>
        </message>
        <message>
            <source>Clear All</source>
            <translation>すべてｸﾘｱ</translation>
        </message>
        <message>
            <source>Enable</source>
            <translation>有効</translation>
        </message>
        <message>
            <source>Disable</source>
            <translation>無効</translation>
        </message>
        <message>
            <source>Enable All</source>
            <translation>すべて有効</translation>
        </message>
        <message>
            <source>Disable All</source>
            <translation>すべて無効</translation>
        </message>
        <message>
            <source>Import</source>
            <translation>ｲﾝﾎﾟｰﾄ</translation>
        </message>
        <message>
            <source>Import Channel List</source>
            <translation>ﾁｬﾝﾈﾙ ﾘｽﾄのｲﾝﾎﾟｰﾄ</translation>
        </message>
        <message>
            <source>Edit VFO Band</source>
            <translation>VFO ﾊﾞﾝﾄﾞの変更</translation>
        </message>
        <message>
            <source>Edit Channel</source>
            <translation>ﾁｬﾝﾈﾙの変更</translation>
        </message>
        <message>
            <source>Bank Size</source>
            <translation>ﾊﾞﾝｸのﾁｬﾝﾈﾙ数</translation>
        </message>
        <message>
            <source>Bank Link</source>
            <translation>ﾊﾞﾝｸのﾘﾝｸ</translation>
        </message>
        <message>
            <source>Model</source>
            <translation>機種</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>設定</translation>
        </message>
        <message>
            <source>Cut</source>
            <translation>切り取り</translation>
        </message>
        <message>
            <source>Paste</source>
            <translation>貼り付け</translation>
        </message>
        <message>
            <source>Import Frequency List</source>
            <translation>周波数ﾘｽﾄのｲﾝﾎﾟｰﾄ</translation>
        </message>
    </context>
    <context>
        <name>ImportReport</name>
        <message>
            <source>Import Report</source>
            <translation>ｲﾝﾎﾟｰﾄ結果</translation>
        </message>
        <message>
            <source>unknown section</source>
            <translation>不明なｾｸｼｮﾝ</translation>
        </message>
        <message>
            <source>empty label</source>
            <translation>ﾗﾍﾞﾙが空</translation>
        </message>
        <message>
            <source>unusable label</source>
            <translation>使えないﾗﾍﾞﾙ</translation>
        </message>
        <message>
            <source>zero frequency</source>
            <translation>周波数が 0</translation>
        </message>
        <message>
            <source>frequency out of range</source>
            <translation>周波数が範囲外</translation>
        </message>
        <message>
            <source>unknown mode</source>
            <translation>不明なﾓｰﾄﾞ</translation>
        </message>
        <message>
            <source>unknown step</source>
            <translation>不明なｽﾃｯﾌﾟ</translation>
        </message>
        <message>
            <source>secret code out of range</source>
            <translation>ｼｰｸﾚｯﾄ ｺｰﾄﾞが範囲外</translation>
        </message>
        <message>
            <source>offset out of range</source>
            <translation>ｵﾌｾｯﾄが範囲外</translation>
        </message>
        <message>
            <source>VFO band %1</source>
            <translation>VFO ﾊﾞﾝﾄﾞ %1</translation>
        </message>
        <message>
            <source>slot %1</source>
            <translation>ｽﾛｯﾄ %1</translation>
        </message>
        <message>
            <source>Line %1  %2  stored in %3</source>
            <translation>%1 行目  %2  %3 に格納</translation>
        </message>
        <message>
            <source>Line %1  %2  dropped: %3 (for %4)</source>
            <translation>%1 行目  %2  除外: %3 (%4 の分)</translation>
        </message>
        <message>
            <source>Line %1  %2  dropped: %3</source>
            <translation>%1 行目  %2  除外: %3</translation>
        </message>
        <message>
            <source>The import stopped at line %1: the file is damaged.</source>
            <translation>%1 行目でｲﾝﾎﾟｰﾄを中止しました。ﾌｧｲﾙが壊れています。</translation>
        </message>
        <message>
            <source>The import failed at line %1 (File Open Error): 1 record read before it, %2 dropped.</source>
            <translation>%1 行目でｲﾝﾎﾟｰﾄに失敗しました (File Open Error)。それまでに 1 件を読み込み、%2 件を除外しました。</translation>
        </message>
        <message>
            <source>The import failed at line %1 (File Open Error): %2 records read before it, %3 dropped.</source>
            <translation>%1 行目でｲﾝﾎﾟｰﾄに失敗しました (File Open Error)。それまでに %2 件を読み込み、%3 件を除外しました。</translation>
        </message>
        <message>
            <source>No records of this model were found.</source>
            <translation>この機種のﾚｺｰﾄﾞは見つかりませんでした。</translation>
        </message>
        <message>
            <source>1 record imported, %1 dropped.</source>
            <translation>1 件をｲﾝﾎﾟｰﾄし、%1 件を除外しました。</translation>
        </message>
        <message>
            <source>%1 records imported, %2 dropped.</source>
            <translation>%1 件をｲﾝﾎﾟｰﾄし、%2 件を除外しました。</translation>
        </message>
        <message>
            <source>Show &amp;Report</source>
            <translation>詳細を表示(&amp;R)</translation>
        </message>
        <message>
            <source>no location</source>
            <translation>Location なし</translation>
        </message>
        <message>
            <source>location %1 is not a channel 0 to 999</source>
            <translation>Location %1 は 0～999 のﾁｬﾝﾈﾙではありません</translation>
        </message>
        <message>
            <source>no channel left after 999</source>
            <translation>999 の後に空きﾁｬﾝﾈﾙがありません</translation>
        </message>
        <message>
            <source>no frequency</source>
            <translation>周波数なし</translation>
        </message>
        <message>
            <source>frequency %1 is not one the receiver holds</source>
            <translation>周波数 %1 は受信機が保持できません</translation>
        </message>
        <message>
            <source>frequency %1 MHz is outside the bands of %2</source>
            <translation>周波数 %1 MHz は %2 のﾊﾞﾝﾄﾞ外です</translation>
        </message>
        <message>
            <source>frequency %1 MHz is in a range %2 refuses</source>
            <translation>周波数 %1 MHz は %2 が受け付けない範囲です</translation>
        </message>
        <message>
            <source>mode %1 is not one the receiver has</source>
            <translation>ﾓｰﾄﾞ %1 は受信機にありません</translation>
        </message>
        <message>
            <source>the file cannot be opened</source>
            <translation>ﾌｧｲﾙを開けません</translation>
        </message>
        <message>
            <source>the file cannot be read whole</source>
            <translation>ﾌｧｲﾙ全体を読み込めません</translation>
        </message>
        <message>
            <source>a quoted field runs to the end of the file</source>
            <translation>引用符で囲まれたﾌｨｰﾙﾄﾞがﾌｧｲﾙの終わりまで閉じていません</translation>
        </message>
        <message>
            <source>the first line names no Frequency column, so this is no channel list</source>
            <translation>1 行目に Frequency 列がないため、ﾁｬﾝﾈﾙ ﾘｽﾄではありません</translation>
        </message>
        <message>
            <source>the first line names no Location column, so this is no channel list</source>
            <translation>1 行目に Location 列がないため、ﾁｬﾝﾈﾙ ﾘｽﾄではありません</translation>
        </message>
        <message>
            <source>this is a clone utility CSV file, not a channel list</source>
            <translation>これはｸﾛｰﾝ ﾕｰﾃｨﾘﾃｨの CSV ﾌｧｲﾙで、ﾁｬﾝﾈﾙ ﾘｽﾄではありません</translation>
        </message>
        <message>
            <source>the file has more than %1 rows</source>
            <translation>ﾌｧｲﾙの行数が %1 を超えています</translation>
        </message>
        <message>
            <source>Line %1  Location %2  "%3"  </source>
            <translation>%1 行目  Location %2  "%3"  </translation>
        </message>
        <message>
            <source>stored in channel %1</source>
            <translation>ﾁｬﾝﾈﾙ %1 に保存</translation>
        </message>
        <message>
            <source>dropped: </source>
            <translation>除外: </translation>
        </message>
        <message>
            <source> at line %1</source>
            <translation>（%1 行目）</translation>
        </message>
        <message>
            <source>No channels were found.</source>
            <translation>ﾁｬﾝﾈﾙが見つかりませんでした。</translation>
        </message>
        <message>
            <source>%1 %2 imported (%3 changed on the way), %4 dropped.</source>
            <translation>%1 %2をｲﾝﾎﾟｰﾄ（うち %3 を変更）、%4 を除外しました。</translation>
        </message>
        <message>
            <source>channel</source>
            <translation>ﾁｬﾝﾈﾙ</translation>
        </message>
        <message>
            <source>channels</source>
            <translation>ﾁｬﾝﾈﾙ</translation>
        </message>
        <message>
            <source>a range %1 is a search, not a channel</source>
            <translation>範囲 %1 はｻｰﾁ範囲でﾁｬﾝﾈﾙではありません</translation>
        </message>
        <message>
            <source>not readable: %1</source>
            <translation>読めません: %1</translation>
        </message>
        <message>
            <source>replaced by line %1 for the same channel</source>
            <translation>同じﾁｬﾝﾈﾙへの %1 行目に置き換え</translation>
        </message>
        <message>
            <source>group %1 finds no bank left after bank 49</source>
            <translation>ｸﾞﾙｰﾌﾟ %1 にはﾊﾞﾝｸ 49 の後に空きﾊﾞﾝｸがありません</translation>
        </message>
        <message>
            <source>the file is damaged</source>
            <translation>ﾌｧｲﾙが壊れています</translation>
        </message>
        <message>
            <source>the file is none of the lists this program reads (channel list, gqrx bookmarks, SDR# or SDR++ frequency manager, PortaPack Freqman)</source>
            <translation>このﾌﾟﾛｸﾞﾗﾑが読めるﾘｽﾄ（ﾁｬﾝﾈﾙ ﾘｽﾄ、gqrx ﾌﾞｯｸﾏｰｸ、SDR# または SDR++ の周波数ﾏﾈｰｼﾞｬｰ、PortaPack Freqman）のどれでもありません</translation>
        </message>
        <message>
            <source>Read as %1.</source>
            <translation>%1 として読み込みました。</translation>
        </message>
        <message>
            <source>Line %1  "%2"  </source>
            <translation>%1 行目  "%2"  </translation>
        </message>
        <message>
            <source>The import failed%1 (File Open Error): %2%3. Nothing was imported.</source>
            <translation>ｲﾝﾎﾟｰﾄに失敗しました%1（File Open Error）: %2%3。何もｲﾝﾎﾟｰﾄしていません。</translation>
        </message>
    </context>
    <context>
        <name>Splash</name>
        <message>
            <source>Loading...</source>
            <translation>読み込み中...</translation>
        </message>
    </context>
    <context>
        <name>Startup</name>
        <message>
            <source>This run uses %1 (--device) whatever port is chosen.</source>
            <translation>この実行では、選んだﾎﾟｰﾄにかかわらず %1（--device）を使用します。</translation>
        </message>
        <message>
            <source>Demo: this run talks to the built-in virtual receiver on %1.</source>
            <translation>ﾃﾞﾓ: この実行では %1 の内蔵仮想受信機と通信します。</translation>
        </message>
        <message>
            <source>Demo: this run talks to the built-in virtual receiver.</source>
            <translation>ﾃﾞﾓ: この実行では内蔵仮想受信機と通信します。</translation>
        </message>
        <message>
            <source>The virtual receiver could not start: %1</source>
            <translation>仮想受信機を起動できませんでした: %1</translation>
        </message>
    </context>
    <context>
        <name>Verify</name>
        <message>
            <source>Verify stopped: the transfer failed.</source>
            <translation>照合を中止しました: 転送に失敗しました。</translation>
        </message>
        <message>
            <source>All blocks match.</source>
            <translation>すべてのﾌﾞﾛｯｸが一致しました。</translation>
        </message>
        <message>
            <source>1 difference (image -&gt; receiver):</source>
            <translation>相違 1 件 (ｲﾒｰｼﾞ -&gt; 受信機):</translation>
        </message>
        <message>
            <source>%1 differences (image -&gt; receiver):</source>
            <translation>相違 %1 件 (ｲﾒｰｼﾞ -&gt; 受信機):</translation>
        </message>
        <message>
            <source>on</source>
            <translation>ｵﾝ</translation>
        </message>
        <message>
            <source>off</source>
            <translation>ｵﾌ</translation>
        </message>
        <message>
            <source>(none)</source>
            <translation>(なし)</translation>
        </message>
        <message>
            <source>Block</source>
            <translation>ﾌﾞﾛｯｸ</translation>
        </message>
        <message>
            <source>Bank %1</source>
            <translation>ﾊﾞﾝｸ %1</translation>
        </message>
        <message>
            <source>No bank</source>
            <translation>ﾊﾞﾝｸなし</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>ｻｲｽﾞ</translation>
        </message>
        <message>
            <source>Bank table</source>
            <translation>ﾊﾞﾝｸ ﾃｰﾌﾞﾙ</translation>
        </message>
        <message>
            <source>Link flag %1</source>
            <translation>ﾘﾝｸ ﾌﾗｸﾞ %1</translation>
        </message>
        <message>
            <source>Link</source>
            <translation>ﾘﾝｸ</translation>
        </message>
        <message>
            <source>Link block</source>
            <translation>ﾘﾝｸ ﾌﾞﾛｯｸ</translation>
        </message>
        <message>
            <source>Enabled</source>
            <translation>有効</translation>
        </message>
        <message>
            <source>Search-pass order</source>
            <translation>ｻｰﾁ ﾊﾟｽの順序</translation>
        </message>
        <message>
            <source>Position %1</source>
            <translation>位置 %1</translation>
        </message>
        <message>
            <source>Settings block 2</source>
            <translation>設定ﾌﾞﾛｯｸ 2</translation>
        </message>
        <message>
            <source>Search-pass count</source>
            <translation>ｻｰﾁ ﾊﾟｽの数</translation>
        </message>
        <message>
            <source>Record</source>
            <translation>ﾚｺｰﾄﾞ</translation>
        </message>
    </context>
    <context>
        <name>WriteChanges</name>
        <message>
            <source>, ... (%1 more)</source>
            <translation>、... (ほか %1 件)</translation>
        </message>
        <message>
            <source>bank %1</source>
            <translation>ﾊﾞﾝｸ %1</translation>
        </message>
        <message>
            <source>1 channel: %1</source>
            <translation>1 ﾁｬﾝﾈﾙ: %1</translation>
        </message>
        <message>
            <source>%1 channels: %2</source>
            <translation>%1 ﾁｬﾝﾈﾙ: %2</translation>
        </message>
        <message>
            <source>Enable flags of 1 slot: %1</source>
            <translation>1 ｽﾛｯﾄの有効ﾌﾗｸﾞ: %1</translation>
        </message>
        <message>
            <source>Enable flags of %1 slots: %2</source>
            <translation>%1 ｽﾛｯﾄの有効ﾌﾗｸﾞ: %2</translation>
        </message>
        <message>
            <source>Bank sizes: %1</source>
            <translation>ﾊﾞﾝｸのﾁｬﾝﾈﾙ数: %1</translation>
        </message>
        <message>
            <source>channels in no bank</source>
            <translation>どのﾊﾞﾝｸにも属さないﾁｬﾝﾈﾙ</translation>
        </message>
        <message>
            <source>Bank links: %1</source>
            <translation>ﾊﾞﾝｸ ﾘﾝｸ: %1</translation>
        </message>
        <message>
            <source>other links</source>
            <translation>その他のﾘﾝｸ</translation>
        </message>
        <message>
            <source>Search-pass order and count (the receiver's search-pass channels are read first)</source>
            <translation>ｻｰﾁﾊﾟｽの順序と数 (受信機のｻｰﾁﾊﾟｽ ﾁｬﾝﾈﾙを先に読み出します)</translation>
        </message>
        <message>
            <source>%1 of 1 block read back differs from what was written: %2</source>
            <translation>読み返した 1 ﾌﾞﾛｯｸ中 %1 ﾌﾞﾛｯｸが書き込んだ内容と異なります: %2</translation>
        </message>
        <message>
            <source>%1 of %3 blocks read back differs from what was written: %2</source>
            <translation>読み返した %3 ﾌﾞﾛｯｸ中 %1 ﾌﾞﾛｯｸが書き込んだ内容と異なります: %2</translation>
        </message>
        <message>
            <source>%1 of %3 blocks read back differ from what was written: %2</source>
            <translation>読み返した %3 ﾌﾞﾛｯｸ中 %1 ﾌﾞﾛｯｸが書き込んだ内容と異なります: %2</translation>
        </message>
    </context>
    <context>
        <name>tqm4::AboutDialog</name>
        <message>
            <source>Copyright 2026 the TQ-M4 clone utility developers. This program is free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later): you may pass it on and change it under its terms.</source>
            <translation>Copyright 2026 TQ-M4 ｸﾛｰﾝﾕｰﾃｨﾘﾃｨ開発者。このﾌﾟﾛｸﾞﾗﾑは GNU 一般公衆利用許諾書 (GNU General Public License) ﾊﾞｰｼﾞｮﾝ 3 以降 (GPL-3.0-or-later) のもとでのﾌﾘｰｿﾌﾄｳｪｱです。その条件に従って再配布や改変ができます。</translation>
        </message>
        <message>
            <source>Reads, edits and writes the memory channels, banks, VFO bands and settings of the TQ-M4 receiver over its clone cable.</source>
            <translation>TQ-M4 受信機のﾒﾓﾘｰ ﾁｬﾝﾈﾙ、ﾊﾞﾝｸ、VFO ﾊﾞﾝﾄﾞ、設定をｸﾛｰﾝ ｹｰﾌﾞﾙで読み出し、編集し、書き込みます。</translation>
        </message>
        <message>
            <source>This program is provided as is, without warranty of any kind. Writing to the receiver replaces its memory; keep a clone file of the receiver's contents before you write.</source>
            <translation>このﾌﾟﾛｸﾞﾗﾑは現状のまま提供され、いかなる保証もありません。受信機への書き込みはそのﾒﾓﾘｰを置き換えます。書き込む前に受信機の内容をｸﾛｰﾝ ﾌｧｲﾙに保存してください。</translation>
        </message>
    </context>
    <context>
        <name>tqm4::BankPageWidget</name>
        <message>
            <source>Channels per bank</source>
            <translation>ﾊﾞﾝｸごとのﾁｬﾝﾈﾙ数</translation>
        </message>
    </context>
    <context>
        <name>tqm4::ClipboardCommands</name>
        <message numerus="yes">
            <source>%n row(s) copied</source>
            <translation>
                <numerusform>%n 行をｺﾋﾟｰしました</numerusform>
            </translation>
        </message>
        <message>
            <source>Nothing to paste</source>
            <translation>貼り付け先がありません</translation>
        </message>
        <message>
            <source>Paste</source>
            <translation>貼り付け</translation>
        </message>
    </context>
    <context>
        <name>tqm4::ComDialog</name>
        <message>
            <source>Device of the selected port</source>
            <translation>選択したﾎﾟｰﾄのﾃﾞﾊﾞｲｽ</translation>
        </message>
        <message>
            <source>Serial devices</source>
            <translation>ｼﾘｱﾙ ﾃﾞﾊﾞｲｽ</translation>
        </message>
        <message>
            <source>the device of this run</source>
            <translation>今回の実行で使うﾃﾞﾊﾞｲｽ</translation>
        </message>
        <message>
            <source>(no serial device)</source>
            <translation>(ｼﾘｱﾙ ﾃﾞﾊﾞｲｽがありません)</translation>
        </message>
        <message>
            <source>No serial device was found on this computer. Plug the cable in: the list follows by itself.</source>
            <translation>このｺﾝﾋﾟｭｰﾀｰにｼﾘｱﾙ ﾃﾞﾊﾞｲｽが見つかりません。ｹｰﾌﾞﾙを接続してください。一覧は自動で更新されます。</translation>
        </message>
        <message>
            <source>Trying %1 ...</source>
            <translation>%1 を試しています...</translation>
        </message>
        <message>
            <source>%1 cannot be opened.</source>
            <translation>%1 を開けません。</translation>
        </message>
        <message>
            <source>%1 answered, but not as the receiver does.</source>
            <translation>%1 から応答がありましたが、受信機の応答ではありません。</translation>
        </message>
        <message>
            <source>The receiver answered on %1: COM %2 is selected. Press OK to use it.</source>
            <translation>%1 で受信機が応答しました。COM %2 を選択しました。OK を押すと使用します。</translation>
        </message>
        <message numerus="yes">
            <source>Stopped after %1 of %n device(s): no receiver answered.</source>
            <translation>
                <numerusform>%n 台中 %1 台で中止しました。受信機は応答しませんでした。</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>No receiver answered on the %n device(s) tried. Check that it is switched on and its cable plugged in.</source>
            <translation>
                <numerusform>試した %n 台のﾃﾞﾊﾞｲｽで受信機は応答しませんでした。電源が入っていること、ｹｰﾌﾞﾙが接続されていることを確認してください。</numerusform>
            </translation>
        </message>
        <message>
            <source>
... and %1 more that could not be tried.</source>
            <translation>
ほかに試せなかったﾃﾞﾊﾞｲｽが %1 台あります。</translation>
        </message>
        <message>
            <source>The receiver answered on %1, the device of this run only: it is used until the program ends and is kept for no COM number.</source>
            <translation>%1 で受信機が応答しました。この実行だけのﾃﾞﾊﾞｲｽのため、ﾌﾟﾛｸﾞﾗﾑの終了まで使用し、どの COM 番号にも保存しません。</translation>
        </message>
        <message>
            <source>&amp;Use</source>
            <translation>使用(&amp;U)</translation>
        </message>
        <message>
            <source>De&amp;fault</source>
            <translation>既定値(&amp;F)</translation>
        </message>
        <message>
            <source>Read every block twice and keep it only when both agree (about twice as long)</source>
            <translation>各ﾌﾞﾛｯｸを2回読み、両方が一致したときだけ採用する (約2倍の時間)</translation>
        </message>
    </context>
    <context>
        <name>tqm4::CompareDialog</name>
        <message>
            <source>Double-click a channel or VFO band row to show it.</source>
            <translation>ﾁｬﾝﾈﾙまたは VFO ﾊﾞﾝﾄﾞの行をﾀﾞﾌﾞﾙｸﾘｯｸすると表示します。</translation>
        </message>
        <message numerus="yes">
            <source>Compare with %1 - %n difference(s)</source>
            <translation>
                <numerusform>%1 との比較 - 相違 %n 件</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>tqm4::DifferenceModel</name>
        <message>
            <source>Double-click to show this channel in the memory grid</source>
            <translation>ﾀﾞﾌﾞﾙｸﾘｯｸでこのﾁｬﾝﾈﾙをﾒﾓﾘｰ表に表示します</translation>
        </message>
        <message>
            <source>Double-click to show this band in the VFO grid</source>
            <translation>ﾀﾞﾌﾞﾙｸﾘｯｸでこのﾊﾞﾝﾄﾞを VFO 表に表示します</translation>
        </message>
        <message>
            <source>Group</source>
            <translation>区分</translation>
        </message>
        <message>
            <source>Where</source>
            <translation>場所</translation>
        </message>
        <message>
            <source>Field</source>
            <translation>項目</translation>
        </message>
        <message>
            <source>This image</source>
            <translation>このｲﾒｰｼﾞ</translation>
        </message>
        <message>
            <source>Other file</source>
            <translation>相手のﾌｧｲﾙ</translation>
        </message>
    </context>
    <context>
        <name>tqm4::DlgFreqListPreview</name>
        <message>
            <source>Import Frequency List</source>
            <translation>周波数ﾘｽﾄのｲﾝﾎﾟｰﾄ</translation>
        </message>
        <message>
            <source>Put each group in a bank of its own</source>
            <translation>ｸﾞﾙｰﾌﾟごとにﾊﾞﾝｸを分ける</translation>
        </message>
        <message>
            <source>First channel:</source>
            <translation>先頭ﾁｬﾝﾈﾙ:</translation>
        </message>
        <message>
            <source>Import</source>
            <translation>ｲﾝﾎﾟｰﾄ</translation>
        </message>
        <message numerus="yes">
            <source>%1: %2, %n row(s)</source>
            <translation>
                <numerusform>%1: %2、%n 行</numerusform>
            </translation>
        </message>
        <message>
            <source>By Location</source>
            <translation>Location どおり</translation>
        </message>
        <message>
            <source>Channels imported: %1</source>
            <translation>ｲﾝﾎﾟｰﾄするﾁｬﾝﾈﾙ: %1</translation>
        </message>
        <message>
            <source>Rows dropped: %1</source>
            <translation>取り込まない行: %1</translation>
        </message>
        <message>
            <source>Changed on the way: %1</source>
            <translation>変更して取り込む: %1</translation>
        </message>
        <message>
            <source>Banks set: %1</source>
            <translation>設定するﾊﾞﾝｸ: %1</translation>
        </message>
    </context>
    <context>
        <name>tqm4::FileCommands</name>
        <message>
            <source>Import Channel List</source>
            <translation>ﾁｬﾝﾈﾙﾘｽﾄのｲﾝﾎﾟｰﾄ</translation>
        </message>
        <message>
            <source>The list could not be read: nothing was imported.</source>
            <translation>ﾘｽﾄを読み込めませんでした。何もｲﾝﾎﾟｰﾄされていません。</translation>
        </message>
        <message>
            <source>No channels were found in the list.</source>
            <translation>ﾘｽﾄにﾁｬﾝﾈﾙが見つかりませんでした。</translation>
        </message>
        <message>
            <source>Channels imported: %1</source>
            <translation>ｲﾝﾎﾟｰﾄしたﾁｬﾝﾈﾙ: %1</translation>
        </message>
        <message>
            <source>Rows dropped: %1</source>
            <translation>除外した行: %1</translation>
        </message>
        <message>
            <source>Channels changed to a step, tone or shift the receiver has: %1</source>
            <translation>受信機にあるｽﾃｯﾌﾟ･ﾄｰﾝ･ｼﾌﾄに変更したﾁｬﾝﾈﾙ: %1</translation>
        </message>
        <message>
            <source>This is a clone utility CSV file: use File &gt; Import. Nothing was imported.</source>
            <translation>これはｸﾛｰﾝ ﾕｰﾃｨﾘﾃｨの CSV ﾌｧｲﾙです。[ﾌｧｲﾙ] &gt; [ｲﾝﾎﾟｰﾄ] を使ってください。何もｲﾝﾎﾟｰﾄしていません。</translation>
        </message>
        <message>
            <source>This is not a channel list: its first line must name at least the columns Location and Frequency. Nothing was imported.</source>
            <translation>これはﾁｬﾝﾈﾙ ﾘｽﾄではありません。1 行目に少なくとも Location と Frequency の列名が必要です。何もｲﾝﾎﾟｰﾄしていません。</translation>
        </message>
        <message>
            <source>Import</source>
            <translation>ｲﾝﾎﾟｰﾄ</translation>
        </message>
        <message>
            <source>This is a channel list: use File &gt; Import Channel List. Nothing was imported.</source>
            <translation>これはﾁｬﾝﾈﾙ ﾘｽﾄです。[ﾌｧｲﾙ] &gt; [ﾁｬﾝﾈﾙ ﾘｽﾄのｲﾝﾎﾟｰﾄ] を使ってください。何もｲﾝﾎﾟｰﾄしていません。</translation>
        </message>
        <message>
            <source>Fill the memory channels from the current row (%1, channel %2) on, in the order of the list?

Yes: from channel %2 on.
No: each channel to the channel of its Location.</source>
            <translation>ﾒﾓﾘｰﾁｬﾝﾈﾙを現在の行（%1、ﾁｬﾝﾈﾙ %2）から順に、ﾘｽﾄの順番で埋めますか？

はい: ﾁｬﾝﾈﾙ %2 から順に。
いいえ: 各ﾁｬﾝﾈﾙをその Location のﾁｬﾝﾈﾙへ。</translation>
        </message>
        <message>
            <source>Show &amp;Report</source>
            <translation>ﾚﾎﾟｰﾄを表示(&amp;R)</translation>
        </message>
        <message>
            <source>All Files (*)</source>
            <translation>すべてのﾌｧｲﾙ (*)</translation>
        </message>
        <message>
            <source>Quorix TQ-M4 Clone Files (*.QM4)</source>
            <translation>Quorix TQ-M4 ｸﾛｰﾝ ﾌｧｲﾙ (*.QM4)</translation>
        </message>
        <message>
            <source>CSV Files (*.csv)</source>
            <translation>CSV ﾌｧｲﾙ (*.csv)</translation>
        </message>
        <message>
            <source>Exported %1 VFO bands and %2 channel slots to %3.</source>
            <translation>VFO ﾊﾞﾝﾄﾞ %1 個とﾁｬﾝﾈﾙ ｽﾛｯﾄ %2 個を %3 にｴｸｽﾎﾟｰﾄしました。</translation>
        </message>
        <message numerus="yes">
            <source>Exported a channel list of %n channel(s) to %1.</source>
            <translation>
                <numerusform>%n ﾁｬﾝﾈﾙのﾁｬﾝﾈﾙ ﾘｽﾄを %1 にｴｸｽﾎﾟｰﾄしました。</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>tqm4::FindBar</name>
        <message>
            <source>Find:</source>
            <translation>検索:</translation>
        </message>
        <message>
            <source>145.5, 144-146 or note text</source>
            <translation>145.5、144-146 またはﾒﾓの文字</translation>
        </message>
        <message>
            <source>A frequency in MHz, a range such as 144-146, or a text in the note. Enter: next, Shift+Enter: previous.</source>
            <translation>周波数 (MHz)、144-146 のような範囲、またはﾒﾓの文字。Enter: 次へ、Shift+Enter: 前へ。</translation>
        </message>
        <message numerus="yes">
            <source>%n match(es)</source>
            <translation>
                <numerusform>%n 件</numerusform>
            </translation>
        </message>
        <message>
            <source>Close (Esc)</source>
            <translation>閉じる (Esc)</translation>
        </message>
        <message>
            <source>No match</source>
            <translation>見つかりません</translation>
        </message>
        <message>
            <source>%1 of %2</source>
            <translation>%2 件中 %1 件目</translation>
        </message>
        <message>
            <source>&amp;Previous</source>
            <translation>前へ(&amp;P)</translation>
        </message>
        <message>
            <source>&amp;Next</source>
            <translation>次へ(&amp;N)</translation>
        </message>
    </context>
    <context>
        <name>tqm4::FreqListCommands</name>
        <message>
            <source>Frequency lists (*.csv *.xml *.json *.txt *.TXT);;All Files (*)</source>
            <translation>周波数ﾘｽﾄ (*.csv *.xml *.json *.txt *.TXT);;すべてのﾌｧｲﾙ (*)</translation>
        </message>
        <message>
            <source>Import Frequency List</source>
            <translation>周波数ﾘｽﾄのｲﾝﾎﾟｰﾄ</translation>
        </message>
        <message>
            <source>The list could not be read: nothing was imported.</source>
            <translation>ﾘｽﾄを読み込めませんでした。何もｲﾝﾎﾟｰﾄされていません。</translation>
        </message>
        <message>
            <source>Export Frequency List</source>
            <translation>周波数ﾘｽﾄのｴｸｽﾎﾟｰﾄ</translation>
        </message>
        <message numerus="yes">
            <source>%n channel(s) written as %1.</source>
            <translation>
                <numerusform>%n ﾁｬﾝﾈﾙを %1 として書き出しました。</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>tqm4::FreqListPreviewModel</name>
        <message>
            <source>%1 (Location %2)</source>
            <translation>%1 (Location %2)</translation>
        </message>
        <message>
            <source>%1 (Bank %2)</source>
            <translation>%1 (ﾊﾞﾝｸ %2)</translation>
        </message>
        <message>
            <source>dropped: %1</source>
            <translation>取り込まない: %1</translation>
        </message>
        <message>
            <source>stored</source>
            <translation>取り込む</translation>
        </message>
        <message>
            <source>Line</source>
            <translation>行</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>名前</translation>
        </message>
        <message>
            <source>Group</source>
            <translation>ｸﾞﾙｰﾌﾟ</translation>
        </message>
        <message>
            <source>Channel</source>
            <translation>ﾁｬﾝﾈﾙ</translation>
        </message>
        <message>
            <source>Becomes</source>
            <translation>取り込み後</translation>
        </message>
        <message>
            <source>What happens</source>
            <translation>結果</translation>
        </message>
        <message>
            <source>no location</source>
            <translation>Location がない</translation>
        </message>
        <message>
            <source>location %1 is not a channel 0 to 999</source>
            <translation>Location %1 はﾁｬﾝﾈﾙ 0～999 ではない</translation>
        </message>
        <message>
            <source>no channel left after 999</source>
            <translation>999 の後に空きﾁｬﾝﾈﾙがない</translation>
        </message>
        <message>
            <source>no frequency</source>
            <translation>周波数がない</translation>
        </message>
        <message>
            <source>frequency %1 is not one the receiver holds</source>
            <translation>周波数 %1 は受信機で扱えない</translation>
        </message>
        <message>
            <source>frequency %1 MHz is outside the bands of %2</source>
            <translation>周波数 %1 MHz は %2 の受信範囲外</translation>
        </message>
        <message>
            <source>frequency %1 MHz is in a range %2 refuses</source>
            <translation>周波数 %1 MHz は %2 が受け付けない範囲</translation>
        </message>
        <message>
            <source>mode %1 is not one the receiver has</source>
            <translation>受信機にない変調方式 %1</translation>
        </message>
        <message>
            <source>a range %1 is a search, not a channel</source>
            <translation>範囲 %1 はｻｰﾁ範囲でﾁｬﾝﾈﾙではない</translation>
        </message>
        <message>
            <source>not readable: %1</source>
            <translation>読めない: %1</translation>
        </message>
        <message>
            <source>replaced by line %1 for the same channel</source>
            <translation>同じﾁｬﾝﾈﾙへの行 %1 に置き換え</translation>
        </message>
        <message>
            <source>group %1 finds no bank left after bank 49</source>
            <translation>ｸﾞﾙｰﾌﾟ %1 にはﾊﾞﾝｸ 49 の後に空きﾊﾞﾝｸがない</translation>
        </message>
    </context>
    <context>
        <name>tqm4::Jobs</name>
        <message>
            <source>Read Memory</source>
            <translation>ﾒﾓﾘｰの読み出し</translation>
        </message>
        <message>
            <source>Write Memory</source>
            <translation>ﾒﾓﾘｰの書き込み</translation>
        </message>
        <message>
            <source>Read Bank</source>
            <translation>ﾊﾞﾝｸの読み出し</translation>
        </message>
        <message>
            <source>Write Bank</source>
            <translation>ﾊﾞﾝｸの書き込み</translation>
        </message>
        <message>
            <source>Read Settings</source>
            <translation>設定の読み出し</translation>
        </message>
        <message>
            <source>Write Settings</source>
            <translation>設定の書き込み</translation>
        </message>
        <message>
            <source>Read ALL</source>
            <translation>すべて読み出し</translation>
        </message>
        <message>
            <source>Write ALL</source>
            <translation>すべて書き込み</translation>
        </message>
        <message>
            <source>Write Changes</source>
            <translation>変更分の書き込み</translation>
        </message>
        <message>
            <source>Verify</source>
            <translation>照合</translation>
        </message>
        <message>
            <source>Memory read of %1</source>
            <translation>%1 のﾒﾓﾘｰ読み出し</translation>
        </message>
        <message>
            <source>Memory write of %1</source>
            <translation>%1 のﾒﾓﾘｰ書き込み</translation>
        </message>
        <message>
            <source>Settings write</source>
            <translation>設定の書き込み</translation>
        </message>
        <message>
            <source>Settings read</source>
            <translation>設定の読み出し</translation>
        </message>
        <message>
            <source>Write changes</source>
            <translation>変更分の書き込み</translation>
        </message>
    </context>
    <context>
        <name>tqm4::MainWindow</name>
        <message>
            <source>Unsaved changes</source>
            <translation>未保存の変更あり</translation>
        </message>
        <message>
            <source>The image holds changes that are in no clone file yet.</source>
            <translation>ｸﾛｰﾝ ﾌｧｲﾙに保存されていない変更があります。</translation>
        </message>
        <message>
            <source>Every change is saved in the clone file.</source>
            <translation>変更はすべてｸﾛｰﾝ ﾌｧｲﾙに保存されています。</translation>
        </message>
        <message>
            <source>Read Stopped</source>
            <translation>読み出し中止</translation>
        </message>
        <message>
            <source>Write Stopped</source>
            <translation>書き込み中止</translation>
        </message>
        <message>
            <source>Write Changes</source>
            <translation>変更分の書き込み</translation>
        </message>
        <message>
            <source>This program has no record of what the receiver holds: it has not read the whole memory from the receiver or written it there, and no backup of such a read or write opens.</source>
            <translation>受信機の内容の記録がありません。このﾌﾟﾛｸﾞﾗﾑはﾒﾓﾘｰ全体を受信機から読み出したことも書き込んだこともなく、そのﾊﾞｯｸｱｯﾌﾟも開けません。</translation>
        </message>
        <message>
            <source>The receiver was last read or written as the %1 (%2), and this image is for the %3: the changes cannot be told apart.</source>
            <translation>受信機は前回 %1 として読み書きされました (%2)。このｲﾒｰｼﾞは %3 用のため、変更分を区別できません。</translation>
        </message>
        <message>
            <source>

Write the whole memory (Memory of All) instead?</source>
            <translation>

代わりにﾒﾓﾘｰ全体 (All のﾒﾓﾘｰ) を書き込みますか?</translation>
        </message>
        <message>
            <source>Nothing to write: the memory is as the receiver held it when last read or written (%1).</source>
            <translation>書き込む変更はありません。ﾒﾓﾘｰは前回の読み書きのときの受信機の内容と同じです (%1)。</translation>
        </message>
        <message>
            <source>Write these changes to the receiver?

%1

Against the receiver's memory as of %2.
About %3 exchanges; every block written is read back and compared.</source>
            <translation>これらの変更を受信機に書き込みますか?

%1

比較の基準: %2 時点の受信機のﾒﾓﾘｰ。
約 %3 回のやり取りで、書き込んだﾌﾞﾛｯｸはすべて読み返して照合します。</translation>
        </message>
        <message numerus="yes">
            <source>Changes written: %n block(s), all read back alike.</source>
            <translation>
                <numerusform>変更を書き込みました: %n ﾌﾞﾛｯｸ、読み返しもすべて一致しました。</numerusform>
            </translation>
        </message>
        <message>
            <source>Nothing to write.</source>
            <translation>書き込む変更はありません。</translation>
        </message>
        <message>
            <source>Verify Error</source>
            <translation>照合ｴﾗｰ</translation>
        </message>
        <message>
            <source>The backups folder cannot be made.</source>
            <translation>ﾊﾞｯｸｱｯﾌﾟ ﾌｫﾙﾀﾞを作成できません。</translation>
        </message>
        <message>
            <source>The backups folder cannot be opened.</source>
            <translation>ﾊﾞｯｸｱｯﾌﾟ ﾌｫﾙﾀﾞを開けません。</translation>
        </message>
        <message>
            <source>Verify - %1</source>
            <translation>照合 - %1</translation>
        </message>
        <message>
            <source>Check</source>
            <translation>ﾁｪｯｸ</translation>
        </message>
        <message>
            <source>Compare</source>
            <translation>比較</translation>
        </message>
        <message>
            <source>%1 holds the same data as this image.</source>
            <translation>%1 の内容はこのｲﾒｰｼﾞと同じです。</translation>
        </message>
        <message>
            <source>No view of the memory grid shows slot %1.</source>
            <translation>ｽﾛｯﾄ %1 を表示するﾒﾓﾘｰ表の表示はありません。</translation>
        </message>
        <message>
            <source>the receiver now holds part of the new data and part of the old. Write the image to it again.</source>
            <translation>受信機には新しいﾃﾞｰﾀの一部と古いﾃﾞｰﾀが混在しています。もう一度書き込んでください。</translation>
        </message>
        <message>
            <source>The write to the receiver was stopped when the window was closed before any block was sent; the receiver holds what it held.</source>
            <translation>ｳｨﾝﾄﾞｳを閉じるため、ﾌﾞﾛｯｸを送る前に受信機への書き込みを中止しました。受信機の内容は変わっていません。</translation>
        </message>
        <message>
            <source>The write to the receiver was stopped when the window was closed, after the block at address %1 (blocks sent: %2); the blocks after it were not written: </source>
            <translation>ｳｨﾝﾄﾞｳを閉じるため、ｱﾄﾞﾚｽ %1 のﾌﾞﾛｯｸの後で受信機への書き込みを中止しました（送ったﾌﾞﾛｯｸ: %2）。それ以降のﾌﾞﾛｯｸは書き込まれていません。</translation>
        </message>
        <message>
            <source>Write Running</source>
            <translation>書き込み中</translation>
        </message>
        <message>
            <source>Read Running</source>
            <translation>読み出し中</translation>
        </message>
        <message>
            <source>A write is running. Stop it and close?</source>
            <translation>書き込み中です。中止して閉じますか？</translation>
        </message>
        <message>
            <source>A read is running. Stop it and close?</source>
            <translation>読み出し中です。中止して閉じますか？</translation>
        </message>
        <message>
            <source>&amp;Stop and Close</source>
            <translation>中止して閉じる(&amp;S)</translation>
        </message>
        <message>
            <source>The read from the receiver was stopped when the window was closed: the image holds only part of what the receiver holds; what was not read yet is as it was before the read.</source>
            <translation>ｳｨﾝﾄﾞｳを閉じるため、受信機からの読み出しを中止しました。ｲﾒｰｼﾞには受信機の内容の一部しかありません。まだ読み出していない部分は読み出し前のままです。</translation>
        </message>
        <message>
            <source>&amp;Undo %1</source>
            <translation>元に戻す(&amp;U): %1</translation>
        </message>
        <message>
            <source>&amp;Undo</source>
            <translation>元に戻す(&amp;U)</translation>
        </message>
        <message>
            <source>&amp;Redo %1</source>
            <translation>やり直し(&amp;R): %1</translation>
        </message>
        <message>
            <source>&amp;Redo</source>
            <translation>やり直し(&amp;R)</translation>
        </message>
        <message>
            <source>The cable does not echo: writing needs the loop-back clone cable</source>
            <translation>ｹｰﾌﾞﾙがｴｺｰを返しません。書き込みにはﾙｰﾌﾟﾊﾞｯｸのｸﾛｰﾝ ｹｰﾌﾞﾙが必要です</translation>
        </message>
        <message>
            <source>Blocks %1 may have been written and may differ from what the receiver held. A new write, or Write Changes, mends it.</source>
            <translation>ﾌﾞﾛｯｸ %1 が書き込まれ、受信機の以前の内容と異なっている可能性があります。もう一度書き込むか、「Write Changes」で直せます。</translation>
        </message>
    </context>
    <context>
        <name>tqm4::MemoryPage</name>
        <message numerus="yes">
            <source>Clear the %n selected channel(s)?</source>
            <translation>
                <numerusform>選択した %n ﾁｬﾝﾈﾙをｸﾘｱしますか?</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>Cut the %n selected channel(s)?</source>
            <translation>
                <numerusform>選択した %n ﾁｬﾝﾈﾙを切り取りますか?</numerusform>
            </translation>
        </message>
        <message>
            <source>Cut can be undone with Edit &gt; Undo.</source>
            <translation>切り取りは [編集] &gt; [元に戻す] で元に戻せます。</translation>
        </message>
    </context>
    <context>
        <name>tqm4::SerialLink</name>
        <message>
            <source>The device cannot be opened.</source>
            <translation>ﾃﾞﾊﾞｲｽを開けません。</translation>
        </message>
        <message>
            <source>No serial device is set for this COM port.</source>
            <translation>この COM ﾎﾟｰﾄにはｼﾘｱﾙ ﾃﾞﾊﾞｲｽが設定されていません。</translation>
        </message>
        <message>
            <source>No such device: %1.</source>
            <translation>ﾃﾞﾊﾞｲｽがありません: %1。</translation>
        </message>
        <message>
            <source>%1 is in use by another program.</source>
            <translation>%1 はほかのﾌﾟﾛｸﾞﾗﾑが使用中です。</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>cannot be opened</source>
            <translation>開けません</translation>
        </message>
        <message>
            <source>The port was closed.</source>
            <translation>ﾎﾟｰﾄが閉じられました。</translation>
        </message>
        <message>
            <source>The device was closed.</source>
            <translation>ﾃﾞﾊﾞｲｽが閉じられました。</translation>
        </message>
        <message>
            <source>The device has gone.</source>
            <translation>ﾃﾞﾊﾞｲｽがなくなりました。</translation>
        </message>
        <message>
            <source>The port stopped working: the cable or its adapter may have been unplugged.</source>
            <translation>ﾎﾟｰﾄが動作しなくなりました。ｹｰﾌﾞﾙまたはｱﾀﾞﾌﾟﾀｰが抜けた可能性があります。</translation>
        </message>
        <message>
            <source>The cable or its adapter was unplugged.</source>
            <translation>ｹｰﾌﾞﾙまたはｱﾀﾞﾌﾟﾀｰが抜けました。</translation>
        </message>
        <message>
            <source>The command could not be sent: the cable or its adapter may have been unplugged.</source>
            <translation>ｺﾏﾝﾄﾞを送れませんでした。ｹｰﾌﾞﾙまたはｱﾀﾞﾌﾟﾀｰが抜けた可能性があります。</translation>
        </message>
        <message>
            <source>Permission denied on %1: ask the administrator for access to it.</source>
            <translation>%1 へのｱｸｾｽが拒否されました: 管理者にｱｸｾｽ権を依頼してください。</translation>
        </message>
        <message>
            <source>Permission denied on %1: the user must be in the '%2' group (sudo adduser "$USER" %2, then log in again).</source>
            <translation>%1 へのｱｸｾｽが拒否されました: ﾕｰｻﾞｰを '%2' ｸﾞﾙｰﾌﾟに加える必要があります (sudo adduser "$USER" %2 の後、ﾛｸﾞｲﾝし直してください)。</translation>
        </message>
        <message>
            <source>The port stopped working: another program may have taken it, or the cable or its adapter failed.</source>
            <translation>ﾎﾟｰﾄが動かなくなりました。別のﾌﾟﾛｸﾞﾗﾑが使っているか、ｹｰﾌﾞﾙかｱﾀﾞﾌﾟﾀｰが故障した可能性があります。</translation>
        </message>
    </context>
    <context>
        <name>tqm4::cli</name>
        <message>
            <source>Usage: tqm4 COMMAND [OPTIONS]</source>
            <translation>使い方: tqm4 ｺﾏﾝﾄﾞ [ｵﾌﾟｼｮﾝ]</translation>
        </message>
        <message>
            <source>Try 'tqm4 --help'.</source>
            <translation>'tqm4 --help' で使い方を表示します。</translation>
        </message>
        <message>
            <source>Usage: tqm4 %1</source>
            <translation>使い方: tqm4 %1</translation>
        </message>
        <message>
            <source>Try 'tqm4 %1 --help'.</source>
            <translation>'tqm4 %1 --help' で使い方を表示します。</translation>
        </message>
        <message>
            <source>Exit status:</source>
            <translation>終了ｽﾃｰﾀｽ:</translation>
        </message>
        <message>
            <source>Clone utility for the Quorix TQ-M4 receiver: clone files, CSV, listings and the
serial link.</source>
            <translation>Quorix TQ-M4 受信機のｸﾛｰﾝ ﾕｰﾃｨﾘﾃｨ: ｸﾛｰﾝ ﾌｧｲﾙ、CSV、ﾘｽﾄ、
ｼﾘｱﾙ接続。</translation>
        </message>
        <message>
            <source>Commands:</source>
            <translation>ｺﾏﾝﾄﾞ:</translation>
        </message>
        <message>
            <source>An output of "-" is standard output, an input of "-" standard input.</source>
            <translation>出力の "-" は標準出力、入力の "-" は標準入力です。</translation>
        </message>
        <message>
            <source>Show this help and exit.</source>
            <translation>このﾍﾙﾌﾟを表示して終了します。</translation>
        </message>
        <message>
            <source>unknown option '%1'</source>
            <translation>不明なｵﾌﾟｼｮﾝ '%1'</translation>
        </message>
        <message>
            <source>option '%1' takes no value</source>
            <translation>ｵﾌﾟｼｮﾝ '%1' は値を取りません</translation>
        </message>
        <message>
            <source>option '%1' needs a value</source>
            <translation>ｵﾌﾟｼｮﾝ '%1' には値が必要です</translation>
        </message>
        <message>
            <source>unknown option '%1' (did you mean '%2'?)</source>
            <translation>不明なｵﾌﾟｼｮﾝ '%1' ('%2' のことですか?)</translation>
        </message>
        <message>
            <source>unexpected argument '%1'</source>
            <translation>余分な引数 '%1'</translation>
        </message>
        <message>
            <source>unknown command '%1'</source>
            <translation>不明なｺﾏﾝﾄﾞ '%1'</translation>
        </message>
        <message>
            <source>success</source>
            <translation>成功</translation>
        </message>
        <message>
            <source>the transfer with the receiver failed (detect: no receiver answered)</source>
            <translation>受信機との転送に失敗しました (detect: 応答した受信機がありません)</translation>
        </message>
        <message>
            <source>usage error: unknown option, missing or bad value</source>
            <translation>使い方の誤り: 不明なｵﾌﾟｼｮﾝ、値がないか正しくない</translation>
        </message>
        <message>
            <source>a file could not be read or written (standard output too)</source>
            <translation>ﾌｧｲﾙを読み書きできませんでした (標準出力も含む)</translation>
        </message>
        <message>
            <source>differences found (check, diff, verify; write --changes-since: in the read-back)</source>
            <translation>違いがあります (check、diff、verify。write --changes-since: 読み戻しで)</translation>
        </message>
        <message>
            <source>standard output</source>
            <translation>標準出力</translation>
        </message>
        <message>
            <source>write error</source>
            <translation>書き込みｴﾗｰ</translation>
        </message>
        <message>
            <source>unknown error</source>
            <translation>不明なｴﾗｰ</translation>
        </message>
        <message>
            <source>standard input</source>
            <translation>標準入力</translation>
        </message>
        <message>
            <source>Writing settings</source>
            <translation>設定を書き込み中</translation>
        </message>
        <message>
            <source>Writing channels</source>
            <translation>ﾁｬﾝﾈﾙを書き込み中</translation>
        </message>
        <message>
            <source>Comparing settings</source>
            <translation>設定を比較中</translation>
        </message>
        <message>
            <source>Comparing channels</source>
            <translation>ﾁｬﾝﾈﾙを比較中</translation>
        </message>
        <message>
            <source>Reading settings</source>
            <translation>設定を読み出し中</translation>
        </message>
        <message>
            <source>Reading channels</source>
            <translation>ﾁｬﾝﾈﾙを読み出し中</translation>
        </message>
        <message>
            <source>%1 in all</source>
            <translation>計 %1</translation>
        </message>
        <message>
            <source>%1 left</source>
            <translation>残り %1</translation>
        </message>
        <message>
            <source>stopped with Ctrl+C or SIGTERM (read, write)</source>
            <translation>Ctrl+C または SIGTERM で止めました (read、write)</translation>
        </message>
        <message>
            <source>stopping</source>
            <translation>止めています</translation>
        </message>
        <message>
            <source>stopped; nothing was saved</source>
            <translation>止めました。何も保存していません</translation>
        </message>
        <message>
            <source>stopped before any block was written; the receiver is as it was</source>
            <translation>ﾌﾞﾛｯｸを書く前に止めました。受信機はもとのままです</translation>
        </message>
        <message>
            <source>%1 (1 block) may have been written and may differ from what the receiver held; a new write, or write --changes-since, mends it</source>
            <translation>%1 (1 ﾌﾞﾛｯｸ) が書き込まれ、受信機が持っていた内容と違っているかもしれません。もう一度 write するか write --changes-since で直せます</translation>
        </message>
        <message>
            <source>%1 (%2 blocks) may have been written and may differ from what the receiver held; a new write, or write --changes-since, mends it</source>
            <translation>%1 (%2 ﾌﾞﾛｯｸ) が書き込まれ、受信機が持っていた内容と違っているかもしれません。もう一度 write するか write --changes-since で直せます</translation>
        </message>
        <message>
            <source>the device was %1: COM %2, the port the desktop program remembers (%3); give another with --device DEV</source>
            <translation>ﾃﾞﾊﾞｲｽは %1 でした: COM %2、ﾃﾞｽｸﾄｯﾌﾟ ﾌﾟﾛｸﾞﾗﾑが覚えているﾎﾟｰﾄ (%3)。別のﾃﾞﾊﾞｲｽは --device DEV で指定してください</translation>
        </message>
        <message>
            <source>Nothing was imported: %1 could not be written (%2).</source>
            <translation>何もｲﾝﾎﾟｰﾄしていません: %1 を書き込めませんでした (%2)。</translation>
        </message>
        <message>
            <source>Lists: fill the channels from N (0..999) on in file order (a channel list goes by Location without it; other lists start at 0).</source>
            <translation>ﾘｽﾄ: ﾁｬﾝﾈﾙ N (0..999) からﾌｧｲﾙの順に埋めます (指定がなければﾁｬﾝﾈﾙ ﾘｽﾄは Location どおり、他のﾘｽﾄは 0 から)。</translation>
        </message>
        <message>
            <source>Lists: put each group, tag or list in a bank of its own, from the bank after the last one that holds a channel.</source>
            <translation>ﾘｽﾄ: ｸﾞﾙｰﾌﾟ、ﾀｸﾞ、ﾘｽﾄごとに、ﾁｬﾝﾈﾙのある最後のﾊﾞﾝｸの次からﾊﾞﾝｸを分けます。</translation>
        </message>
        <message>
            <source>Lists: all (the default) or bank:N for the channels of bank N only.</source>
            <translation>ﾘｽﾄ: all (既定) か、ﾊﾞﾝｸ N のﾁｬﾝﾈﾙだけなら bank:N。</translation>
        </message>
        <message>
            <source>Lists: write what the format cannot carry to FILE ("-": standard output).</source>
            <translation>ﾘｽﾄ: 形式で表せないものを FILE に書きます ("-": 標準出力)。</translation>
        </message>
        <message>
            <source>needs -i IN.QM4 and -o LIST</source>
            <translation>-i IN.QM4 と -o LIST が必要です</translation>
        </message>
        <message>
            <source>--view takes all or bank:N (0..49)</source>
            <translation>--view は all か bank:N (0..49) です</translation>
        </message>
        <message>
            <source>--report needs a FILE</source>
            <translation>--report には FILE が必要です</translation>
        </message>
        <message>
            <source>needs -i IN and -o OUT.QM4</source>
            <translation>-i IN と -o OUT.QM4 が必要です</translation>
        </message>
        <message>
            <source>--first-slot takes a channel 0 to 999</source>
            <translation>--first-slot はﾁｬﾝﾈﾙ 0～999 です</translation>
        </message>
        <message>
            <source>%1: not a list this program reads; it knows %2.</source>
            <translation>%1: このﾌﾟﾛｸﾞﾗﾑが読めるﾘｽﾄではありません。読めるのは %2 です。</translation>
        </message>
        <message>
            <source>--first-slot and --banks-from-groups go with frequency lists, not csv</source>
            <translation>--first-slot と --banks-from-groups は周波数ﾘｽﾄ用で、csv には使えません</translation>
        </message>
        <message>
            <source>The clone file to check ("-": standard input).</source>
            <translation>調べるｸﾛｰﾝ ﾌｧｲﾙ ("-": 標準入力)。</translation>
        </message>
        <message>
            <source>needs -i IN.QM4</source>
            <translation>-i IN.QM4 が必要です</translation>
        </message>
        <message>
            <source>Check a clone file: search-pass duplicates, channels outside the model's bands or in refused ranges, steps the model lacks, reversed scan edges, overfull banks, links on empty banks (exit 4 when something is found).</source>
            <translation>ｸﾛｰﾝ ﾌｧｲﾙを調べます: ｻｰﾁ ﾊﾟｽの重複、機種のﾊﾞﾝﾄﾞ外や受信できない範囲のﾁｬﾝﾈﾙ、機種にないｽﾃｯﾌﾟ、逆になったｽｷｬﾝ範囲、いっぱいのﾊﾞﾝｸ、空のﾊﾞﾝｸへのﾘﾝｸ (見つかれば終了ｽﾃｰﾀｽ 4)。</translation>
        </message>
        <message>
            <source>The clone file to open ("-": standard input).</source>
            <translation>開くｸﾛｰﾝ ﾌｧｲﾙ ("-": 標準入力)。</translation>
        </message>
        <message>
            <source>The clone file to save ("-": standard output).</source>
            <translation>保存するｸﾛｰﾝ ﾌｧｲﾙ ("-": 標準出力)。</translation>
        </message>
        <message>
            <source>needs -i IN.QM4 and -o OUT.QM4</source>
            <translation>-i IN.QM4 と -o OUT.QM4 が必要です</translation>
        </message>
        <message>
            <source>Open a clone file and save it again as the desktop program would.</source>
            <translation>ｸﾛｰﾝ ﾌｧｲﾙを開き、ﾃﾞｽｸﾄｯﾌﾟ ﾌﾟﾛｸﾞﾗﾑと同じように保存し直します。</translation>
        </message>
        <message>
            <source>A device to try (default: every device 'tqm4 ports' lists).</source>
            <translation>試すﾃﾞﾊﾞｲｽ (既定: 'tqm4 ports' が示すすべてのﾃﾞﾊﾞｲｽ)。</translation>
        </message>
        <message>
            <source>No serial devices to try.</source>
            <translation>試すｼﾘｱﾙ ﾃﾞﾊﾞｲｽがありません。</translation>
        </message>
        <message>
            <source>No receiver answered.</source>
            <translation>応答した受信機はありません。</translation>
        </message>
        <message>
            <source>No receiver answered on any of the %1 devices.</source>
            <translation>%1 個のﾃﾞﾊﾞｲｽのどれにも受信機は応答しませんでした。</translation>
        </message>
        <message>
            <source>List the serial devices of this machine, one a line: the device, its /dev/serial/by-id name and USB vendor:product where known, and how the system describes it. With none, "No serial devices." goes to standard error and the exit status is still 0.</source>
            <translation>このﾏｼﾝのｼﾘｱﾙ ﾃﾞﾊﾞｲｽを 1 行に 1 つ示します: ﾃﾞﾊﾞｲｽ、分かれば /dev/serial/by-id の名前と USB vendor:product、ｼｽﾃﾑによる説明。1 つもなければ "No serial devices." を標準ｴﾗｰに出し、終了ｽﾃｰﾀｽは 0 のままです。</translation>
        </message>
        <message>
            <source>Find the receiver: try each DEVICE, or every device 'tqm4 ports' lists, with one harmless read (about 1 s a device) and print the first that answers (exit status 0); exit status 1 when none did.</source>
            <translation>受信機を探します: 各 DEVICE か、'tqm4 ports' が示すすべてのﾃﾞﾊﾞｲｽで害のない読み出しを 1 回行い (1 ﾃﾞﾊﾞｲｽ約 1 秒)、最初に応答したものを表示します (終了ｽﾃｰﾀｽ 0)。どれも応答しなければ終了ｽﾃｰﾀｽ 1。</translation>
        </message>
        <message>
            <source>The first clone file ("-": standard input).</source>
            <translation>1 つ目のｸﾛｰﾝ ﾌｧｲﾙ ("-": 標準入力)。</translation>
        </message>
        <message>
            <source>The second clone file ("-": standard input).</source>
            <translation>2 つ目のｸﾛｰﾝ ﾌｧｲﾙ ("-": 標準入力)。</translation>
        </message>
        <message>
            <source>needs two clone files A.QM4 B.QM4</source>
            <translation>2 つのｸﾛｰﾝ ﾌｧｲﾙ A.QM4 B.QM4 が必要です</translation>
        </message>
        <message>
            <source>The files hold the same data.
</source>
            <translation>2 つのﾌｧｲﾙのﾃﾞｰﾀは同じです。
</translation>
        </message>
        <message>
            <source>1 difference</source>
            <translation>違い 1 件</translation>
        </message>
        <message>
            <source>%1 differences</source>
            <translation>違い %1 件</translation>
        </message>
        <message>
            <source>List the differences of two clone files field by field (exit status 0 when they hold the same data, 4 when they differ).</source>
            <translation>2 つのｸﾛｰﾝ ﾌｧｲﾙの違いを項目ごとに示します (同じﾃﾞｰﾀなら終了ｽﾃｰﾀｽ 0、違えば 4)。</translation>
        </message>
        <message>
            <source>The clone file to export ("-": standard input).</source>
            <translation>書き出すｸﾛｰﾝ ﾌｧｲﾙ ("-": 標準入力)。</translation>
        </message>
        <message>
            <source>The CSV file to write ("-": standard output).</source>
            <translation>書き込む CSV ﾌｧｲﾙ ("-": 標準出力)。</translation>
        </message>
        <message>
            <source>--view and --report go with the list formats, not csv</source>
            <translation>--view と --report はﾘｽﾄ形式用で、csv には使えません</translation>
        </message>
        <message>
            <source>needs -i IN.QM4 and -o OUT.csv</source>
            <translation>-i IN.QM4 と -o OUT.csv が必要です</translation>
        </message>
        <message>
            <source>The CSV file or list to import ("-": standard input).</source>
            <translation>ｲﾝﾎﾟｰﾄする CSV ﾌｧｲﾙかﾘｽﾄ ("-": 標準入力)。</translation>
        </message>
        <message>
            <source>The clone file to merge into (default: the start-up image; "-": standard input).</source>
            <translation>取り込む先のｸﾛｰﾝ ﾌｧｲﾙ (既定: 起動時のｲﾒｰｼﾞ。"-": 標準入力)。</translation>
        </message>
        <message>
            <source>Write what became of every record to FILE ("-": standard output).</source>
            <translation>各ﾚｺｰﾄﾞがどうなったかを FILE に書きます ("-": 標準出力)。</translation>
        </message>
        <message>
            <source>--first-slot and --banks-from-groups go with the list formats, not csv</source>
            <translation>--first-slot と --banks-from-groups はﾘｽﾄ形式用で、csv には使えません</translation>
        </message>
        <message>
            <source>needs -i IN.csv and -o OUT.QM4</source>
            <translation>-i IN.csv と -o OUT.QM4 が必要です</translation>
        </message>
        <message>
            <source>The clone file to print ("-": standard input).</source>
            <translation>印刷するｸﾛｰﾝ ﾌｧｲﾙ ("-": 標準入力)。</translation>
        </message>
        <message>
            <source>The sections to print, a list of settings, vfo, memory (default: all).</source>
            <translation>印刷するｾｸｼｮﾝ、settings、vfo、memory のﾘｽﾄ (既定: すべて)。</translation>
        </message>
        <message>
            <source>A text file, or a PDF when the name ends in .pdf (default and "-": standard output).</source>
            <translation>ﾃｷｽﾄ ﾌｧｲﾙ、名前が .pdf で終われば PDF (既定と "-": 標準出力)。</translation>
        </message>
        <message>
            <source>--sections takes a list of settings, vfo, memory</source>
            <translation>--sections は settings、vfo、memory のﾘｽﾄです</translation>
        </message>
        <message>
            <source>Write the VFO bands and channels of a clone file to a CSV file; --format channel-list, gqrx, sdrsharp, sdrpp or freqman writes the memory channels as that frequency list.</source>
            <translation>ｸﾛｰﾝ ﾌｧｲﾙの VFO ﾊﾞﾝﾄﾞとﾁｬﾝﾈﾙを CSV ﾌｧｲﾙに書き出します。--format channel-list、gqrx、sdrsharp、sdrpp、freqman ならﾒﾓﾘｰ ﾁｬﾝﾈﾙをその周波数ﾘｽﾄとして書き出します。</translation>
        </message>
        <message>
            <source>Merge a CSV file or a frequency list (a channel list, gqrx bookmarks, an SDR# or SDR++ frequency manager file, a PortaPack Freqman list; the format told from the content) into the start-up image (or BASE) and save it as a clone file; --report writes what became of every record.</source>
            <translation>CSV ﾌｧｲﾙか周波数ﾘｽﾄ (ﾁｬﾝﾈﾙ ﾘｽﾄ、gqrx のﾌﾞｯｸﾏｰｸ、SDR# か SDR++ の周波数ﾏﾈｰｼﾞｬ ﾌｧｲﾙ、PortaPack の Freqman ﾘｽﾄ。形式は内容から判断) を起動時のｲﾒｰｼﾞ (か BASE) に取り込み、ｸﾛｰﾝ ﾌｧｲﾙとして保存します。--report は各ﾚｺｰﾄﾞがどうなったかを書きます。</translation>
        </message>
        <message>
            <source>Print the listing of a clone file to standard output, a text file or a PDF.</source>
            <translation>ｸﾛｰﾝ ﾌｧｲﾙのﾘｽﾄを標準出力、ﾃｷｽﾄ ﾌｧｲﾙ、PDF に印刷します。</translation>
        </message>
        <message>
            <source>The serial device of the receiver (default: the COM port the desktop program uses).</source>
            <translation>受信機のｼﾘｱﾙ ﾃﾞﾊﾞｲｽ (既定: ﾃﾞｽｸﾄｯﾌﾟ ﾌﾟﾛｸﾞﾗﾑが使う COM ﾎﾟｰﾄ)。</translation>
        </message>
        <message>
            <source>The view of a memory transfer: bank:N (0..49), scan, search, priority or all (default).</source>
            <translation>ﾒﾓﾘｰ転送のﾋﾞｭｰ: bank:N (0..49)、scan、search、priority、all (既定)。</translation>
        </message>
        <message>
            <source>Keep no copy of the image in the backups folder.</source>
            <translation>ﾊﾞｯｸｱｯﾌﾟ ﾌｫﾙﾀﾞにｲﾒｰｼﾞのｺﾋﾟｰを残しません。</translation>
        </message>
        <message>
            <source>--what is all, settings or memory</source>
            <translation>--what は all、settings、memory のどれかです</translation>
        </message>
        <message>
            <source>--view is bank:N (0..49), scan, search, priority or all</source>
            <translation>--view は bank:N (0..49)、scan、search、priority、all のどれかです</translation>
        </message>
        <message>
            <source>--what all works on the view all; use --what memory with --view %1</source>
            <translation>--what all はﾋﾞｭｰ all に働きます。--view %1 には --what memory を使ってください</translation>
        </message>
        <message>
            <source>The clone file to start from (default: the start-up image).</source>
            <translation>始めるｸﾛｰﾝ ﾌｧｲﾙ (既定: 起動時のｲﾒｰｼﾞ)。</translation>
        </message>
        <message>
            <source>Read every block twice, isolated, and keep it only when both agree: this alone catches a bit error inside a data digit, or a well-framed answer carrying other data. A read then takes about twice the line time.</source>
            <translation>各ﾌﾞﾛｯｸを切り離して 2 回読み、両方が一致したときだけ残します: これだけがﾃﾞｰﾀ桁の中のﾋﾞｯﾄ誤りや、形は正しいが別のﾃﾞｰﾀを運ぶ応答を見つけます。読み出しには回線時間の約 2 倍かかります。</translation>
        </message>
        <message>
            <source>needs -o OUT.QM4</source>
            <translation>-o OUT.QM4 が必要です</translation>
        </message>
        <message>
            <source>Write only what differs from the clone file BASE, the image as last read from or written to the receiver: the changed channels and the shared blocks they touch (merged into what the receiver holds), then read back and compare (exit status 4 when a block differs). Memory only; BASE must be of the same model.</source>
            <translation>ｸﾛｰﾝ ﾌｧｲﾙ BASE (最後に受信機から読んだか受信機へ書いたｲﾒｰｼﾞ) と違うところだけを書きます: 変更したﾁｬﾝﾈﾙとそれが触れる共有ﾌﾞﾛｯｸ (受信機の内容に合わせて)。そのあと読み戻して比較します (違うﾌﾞﾛｯｸがあれば終了ｽﾃｰﾀｽ 4)。ﾒﾓﾘｰだけで、BASE は同じ機種のものです。</translation>
        </message>
        <message>
            <source>The clone file (.QM4) to write.</source>
            <translation>書き込むｸﾛｰﾝ ﾌｧｲﾙ (.QM4)。</translation>
        </message>
        <message>
            <source>--changes-since writes memory changes only; give --what memory or leave --what out</source>
            <translation>--changes-since はﾒﾓﾘｰの変更だけを書きます。--what memory を指定するか --what を省いてください</translation>
        </message>
        <message>
            <source>--changes-since writes every change; it takes no --view</source>
            <translation>--changes-since はすべての変更を書きます。--view は取りません</translation>
        </message>
        <message>
            <source>%1 is for the %2 and %3 for the %4: the changes cannot be told apart. Write the whole image with 'tqm4 write' without --changes-since.</source>
            <translation>%1 は %2 用、%3 は %4 用です: 変更を区別できません。'tqm4 write' を --changes-since なしで使い、ｲﾒｰｼﾞ全体を書いてください。</translation>
        </message>
        <message>
            <source>Changes since %1:
</source>
            <translation>%1 からの変更:
</translation>
        </message>
        <message>
            <source>Written and read back: 1 block.
</source>
            <translation>書き込んで読み戻しました: 1 ﾌﾞﾛｯｸ。
</translation>
        </message>
        <message>
            <source>Written and read back: %1 blocks.
</source>
            <translation>書き込んで読み戻しました: %1 ﾌﾞﾛｯｸ。
</translation>
        </message>
        <message>
            <source>another transfer is running on %1</source>
            <translation>%1 で別の転送が実行中です</translation>
        </message>
        <message>
            <source>The clone file the receiver holds (default: factory fresh).</source>
            <translation>受信機が持つｸﾛｰﾝ ﾌｧｲﾙ (既定: 工場出荷時)。</translation>
        </message>
        <message>
            <source>Line speed in bit/s (default 9600; 0: unpaced).</source>
            <translation>回線速度 (bit/s、既定 9600。0: 速度制限なし)。</translation>
        </message>
        <message>
            <source>Make PATH a symbolic link to the pseudo-terminal while it runs.</source>
            <translation>動作中、PATH を疑似端末へのｼﾝﾎﾞﾘｯｸ ﾘﾝｸにします。</translation>
        </message>
        <message>
            <source>Write the receiver's memory to FILE when stopped.</source>
            <translation>止めたとき受信機のﾒﾓﾘｰを FILE に書きます。</translation>
        </message>
        <message>
            <source>Send every answer MS after its command (the echo at once).</source>
            <translation>各応答をｺﾏﾝﾄﾞから MS 後に送ります (ｴｺｰはすぐ)。</translation>
        </message>
        <message>
            <source>Send each answer only when the next command has come in.</source>
            <translation>各応答を次のｺﾏﾝﾄﾞが来てから送ります。</translation>
        </message>
        <message>
            <source>Answer the first command (for block ADDR, in hex) MS late, on top of the latency.</source>
            <translation>最初のｺﾏﾝﾄﾞ (ﾌﾞﾛｯｸ ADDR 用、16 進) に、ﾚｲﾃﾝｼに加えて MS 遅れて応答します。</translation>
        </message>
        <message>
            <source>What comes meanwhile: queue (answered after), drop (lost) or answer (at once).</source>
            <translation>その間に来たもの: queue (あとで応答)、drop (失う)、answer (すぐ応答)。</translation>
        </message>
        <message>
            <source>A cable without loop-back: no echo of the commands.</source>
            <translation>ﾙｰﾌﾟﾊﾞｯｸのないｹｰﾌﾞﾙ: ｺﾏﾝﾄﾞのｴｺｰなし。</translation>
        </message>
        <message>
            <source>Echo the CR that ends each command as CR LF.</source>
            <translation>各ｺﾏﾝﾄﾞの終わりの CR を CR LF としてｴｺｰします。</translation>
        </message>
        <message>
            <source>Send TEXT before every answer (C escapes: \x00, \r, \n, \t, \\).</source>
            <translation>各応答の前に TEXT を送ります (C のｴｽｹｰﾌﾟ: \x00, \r, \n, \t, \\)。</translation>
        </message>
        <message>
            <source>Send TEXT after every answer (C escapes as above).</source>
            <translation>各応答の後に TEXT を送ります (C のｴｽｹｰﾌﾟは上と同じ)。</translation>
        </message>
        <message>
            <source>Send XOFF and XON after every N-th answer.</source>
            <translation>N 回目の応答ごとに XOFF と XON を送ります。</translation>
        </message>
        <message>
            <source>Put one stray byte (not CR or LF) on the line every MS.</source>
            <translation>MS ごとに回線に余分な 1 ﾊﾞｲﾄ (CR と LF 以外) を送ります。</translation>
        </message>
        <message>
            <source>Carry out every N-th command without answering it; the answer sent last comes again.</source>
            <translation>N 回目のｺﾏﾝﾄﾞごとに応答せずに実行し、最後に送った応答がもう一度来ます。</translation>
        </message>
        <message>
            <source>Lose one character of every N-th command's echo.</source>
            <translation>N 回目のｺﾏﾝﾄﾞごとに、そのｴｺｰの 1 文字を失います。</translation>
        </message>
        <message>
            <source>--latency is a time in milliseconds</source>
            <translation>--latency はﾐﾘ秒単位の時間です</translation>
        </message>
        <message>
            <source>--%1 takes text with the escapes \xHH, \0, \r, \n, \t and \\</source>
            <translation>--%1 はｴｽｹｰﾌﾟ \xHH, \0, \r, \n, \t, \\ を使えるﾃｷｽﾄです</translation>
        </message>
        <message>
            <source>--xonxoff-every is a count of answers (1 or more)</source>
            <translation>--xonxoff-every は応答の数です (1 以上)</translation>
        </message>
        <message>
            <source>--stray-every is a time in milliseconds (1 or more)</source>
            <translation>--stray-every はﾐﾘ秒単位の時間です (1 以上)</translation>
        </message>
        <message>
            <source>--stale-every is a count of commands (1 or more)</source>
            <translation>--stale-every はｺﾏﾝﾄﾞの数です (1 以上)</translation>
        </message>
        <message>
            <source>--lost-echo-every is a count of commands (1 or more)</source>
            <translation>--lost-echo-every はｺﾏﾝﾄﾞの数です (1 以上)</translation>
        </message>
        <message>
            <source>--while-late is queue, drop or answer</source>
            <translation>--while-late は queue、drop、answer のどれかです</translation>
        </message>
        <message>
            <source>--late-once is MS or MS:ADDR (a block address in hex)</source>
            <translation>--late-once は MS か MS:ADDR (ADDR は 16 進のﾌﾞﾛｯｸ ｱﾄﾞﾚｽ) です</translation>
        </message>
        <message>
            <source>--baud is a speed in bit/s (0: unpaced)</source>
            <translation>--baud は bit/s の速度です (0: 速度制限なし)</translation>
        </message>
        <message>
            <source>%1 exists and is not a symbolic link</source>
            <translation>%1 はありますがｼﾝﾎﾞﾘｯｸ ﾘﾝｸではありません</translation>
        </message>
        <message>
            <source>cannot make the link %1</source>
            <translation>ﾘﾝｸ %1 を作れません</translation>
        </message>
        <message>
            <source>cannot watch for signals</source>
            <translation>ｼｸﾞﾅﾙを監視できません</translation>
        </message>
        <message>
            <source>Read from the receiver (WHAT: all, settings, memory; VIEW: bank:N, scan, search, priority, all) into a clone file, starting from the start-up image or BASE. Without --device, the COM port the desktop program uses. The image read is also kept in the backups folder unless --no-backup is given. With --twice every block is read twice and kept only when both agree (about twice the line time).</source>
            <translation>受信機から読み出して (WHAT: all、settings、memory。VIEW: bank:N、scan、search、priority、all) ｸﾛｰﾝ ﾌｧｲﾙにします。起動時のｲﾒｰｼﾞか BASE から始めます。--device がなければﾃﾞｽｸﾄｯﾌﾟ ﾌﾟﾛｸﾞﾗﾑが使う COM ﾎﾟｰﾄ。--no-backup がなければ読んだｲﾒｰｼﾞはﾊﾞｯｸｱｯﾌﾟ ﾌｫﾙﾀﾞにも残ります。--twice なら各ﾌﾞﾛｯｸを 2 回読み、両方が一致したときだけ残します (回線時間の約 2 倍)。</translation>
        </message>
        <message>
            <source>Write a clone file to the receiver (WHAT: all, settings, memory; VIEW: bank:N, scan, search, priority, all), or with --changes-since only the memory changes since BASE, read back and compared (exit status 4 when a block read back differs). Without --device, the COM port the desktop program uses. The image is kept in the backups folder first unless --no-backup is given.</source>
            <translation>ｸﾛｰﾝ ﾌｧｲﾙを受信機に書き込みます (WHAT: all、settings、memory。VIEW: bank:N、scan、search、priority、all)。--changes-since なら BASE からのﾒﾓﾘｰの変更だけを書き、読み戻して比較します (読み戻したﾌﾞﾛｯｸが違えば終了ｽﾃｰﾀｽ 4)。--device がなければﾃﾞｽｸﾄｯﾌﾟ ﾌﾟﾛｸﾞﾗﾑが使う COM ﾎﾟｰﾄ。--no-backup がなければ先にｲﾒｰｼﾞをﾊﾞｯｸｱｯﾌﾟ ﾌｫﾙﾀﾞに残します。</translation>
        </message>
        <message>
            <source>Serve a virtual receiver on a pseudo-terminal (its path is the first line of output) until stopped; --dump writes its memory on the way out. The options from --latency on (BEHAVIOUR) make it answer as a slow or odd receiver or cable would, each alone or together.</source>
            <translation>仮想受信機を疑似端末で止めるまで動かします (そのﾊﾟｽが出力の 1 行目)。--dump は終わりにそのﾒﾓﾘｰを書きます。--latency 以降のｵﾌﾟｼｮﾝ (BEHAVIOUR) で、遅いか変わった受信機やｹｰﾌﾞﾙのように、それぞれ単独でも組み合わせても応答させます。</translation>
        </message>
        <message>
            <source>The clone file to compare with.</source>
            <translation>比較するｸﾛｰﾝ ﾌｧｲﾙ。</translation>
        </message>
        <message>
            <source>Compare the receiver's memory with what a write of the view (bank:N, scan, search, priority, all) would send, on DEV or the COM port the desktop program uses (exit status 0 all match, 4 they differ, 1 the transfer failed).</source>
            <translation>受信機のﾒﾓﾘｰを、ﾋﾞｭｰ (bank:N、scan、search、priority、all) の書き込みが送る内容と、DEV かﾃﾞｽｸﾄｯﾌﾟ ﾌﾟﾛｸﾞﾗﾑが使う COM ﾎﾟｰﾄで比較します (終了ｽﾃｰﾀｽ 0 すべて一致、4 違いあり、1 転送失敗)。</translation>
        </message>
        <message>
            <source>--format takes auto, csv, channel-list, gqrx, sdrsharp, sdrpp or freqman</source>
            <translation>--format は auto、csv、channel-list、gqrx、sdrsharp、sdrpp、freqman のどれかです</translation>
        </message>
        <message>
            <source>--format takes csv, channel-list, gqrx, sdrsharp, sdrpp or freqman</source>
            <translation>--format は csv、channel-list、gqrx、sdrsharp、sdrpp、freqman のどれかです</translation>
        </message>
        <message>
            <source>auto (the default: told from the content), csv (the program's own CSV), channel-list (the generic channel list other radios share), gqrx (bookmarks.csv), sdrsharp (frequencies.xml), sdrpp (frequency_manager_config.json) or freqman (PortaPack .TXT).</source>
            <translation>auto (既定: 内容から判断)、csv (このﾌﾟﾛｸﾞﾗﾑの CSV)、channel-list (他の無線機と共通の汎用ﾁｬﾝﾈﾙ ﾘｽﾄ)、gqrx (bookmarks.csv)、sdrsharp (frequencies.xml)、sdrpp (frequency_manager_config.json)、freqman (PortaPack .TXT) のどれか。</translation>
        </message>
        <message>
            <source>csv (the program's own CSV, the default), channel-list, gqrx, sdrsharp, sdrpp or freqman: the memory channels as that list.</source>
            <translation>csv (このﾌﾟﾛｸﾞﾗﾑの CSV、既定)、channel-list、gqrx、sdrsharp、sdrpp、freqman のどれか: ﾒﾓﾘｰ ﾁｬﾝﾈﾙをそのﾘｽﾄとして。</translation>
        </message>
        <message>
            <source>1 channel written as %1.</source>
            <translation>1 ﾁｬﾝﾈﾙを %1 として書き出しました。</translation>
        </message>
        <message>
            <source>%1 channels written as %2.</source>
            <translation>%1 ﾁｬﾝﾈﾙを %2 として書き出しました。</translation>
        </message>
        <message>
            <source>%1: read as %2.</source>
            <translation>%1: %2 として読みました。</translation>
        </message>
        <message>
            <source>answered</source>
            <translation>応答あり</translation>
        </message>
        <message>
            <source>no answer</source>
            <translation>応答なし</translation>
        </message>
        <message>
            <source>a garbled reply</source>
            <translation>乱れた応答</translation>
        </message>
        <message>
            <source>cannot be opened</source>
            <translation>開けません</translation>
        </message>
        <message>
            <source>cannot be opened (%1)</source>
            <translation>開けません (%1)</translation>
        </message>
        <message>
            <source>all (default), settings or memory.</source>
            <translation>all (既定)、settings、memory のどれか。</translation>
        </message>
        <message>
            <source>virtual receiver on %1 at %2 bit/s; stop with Ctrl+C</source>
            <translation>仮想受信機 %1 (%2 bit/s)。Ctrl+C で止めます</translation>
        </message>
        <message>
            <source>virtual receiver on %1 (unpaced); stop with Ctrl+C</source>
            <translation>仮想受信機 %1 (速度制限なし)。Ctrl+C で止めます</translation>
        </message>
        <message>
            <source>bank:N (0..49), scan, search, priority or all (default).</source>
            <translation>bank:N (0..49)、scan、search、priority、all (既定) のどれか。</translation>
        </message>
        <message>
            <source>Nothing to write.</source>
            <translation>書き込む変更はありません。</translation>
        </message>
        <message>
            <source>Verify Error</source>
            <translation>照合ｴﾗｰ</translation>
        </message>
    </context>
</TS>
