<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
    <context>
        <name>tqm4::ClipboardCommands</name>
        <message numerus="yes">
            <source>%n row(s) copied</source>
            <translation>
                <numerusform>%n row copied</numerusform>
                <numerusform>%n rows copied</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>tqm4::ComDialog</name>
        <message numerus="yes">
            <source>Stopped after %1 of %n device(s): no receiver answered.</source>
            <translation>
                <numerusform>Stopped after %1 of %n device: no receiver answered.</numerusform>
                <numerusform>Stopped after %1 of %n devices: no receiver answered.</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>No receiver answered on the %n device(s) tried. Check that it is switched on and its cable plugged in.</source>
            <translation>
                <numerusform>No receiver answered on the %n device tried. Check that it is switched on and its cable plugged in.</numerusform>
                <numerusform>No receiver answered on the %n devices tried. Check that it is switched on and its cable plugged in.</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>tqm4::CompareDialog</name>
        <message numerus="yes">
            <source>Compare with %1 - %n difference(s)</source>
            <translation>
                <numerusform>Compare with %1 - %n difference</numerusform>
                <numerusform>Compare with %1 - %n differences</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>tqm4::DlgFreqListPreview</name>
        <message numerus="yes">
            <source>%1: %2, %n row(s)</source>
            <translation>
                <numerusform>%1: %2, %n row</numerusform>
                <numerusform>%1: %2, %n rows</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>tqm4::FileCommands</name>
        <message numerus="yes">
            <source>Exported a channel list of %n channel(s) to %1.</source>
            <translation>
                <numerusform>Exported a channel list of %n channel to %1.</numerusform>
                <numerusform>Exported a channel list of %n channels to %1.</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>tqm4::FindBar</name>
        <message numerus="yes">
            <source>%n match(es)</source>
            <translation>
                <numerusform>%n match</numerusform>
                <numerusform>%n matches</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>tqm4::FreqListCommands</name>
        <message numerus="yes">
            <source>%n channel(s) written as %1.</source>
            <translation>
                <numerusform>%n channel written as %1.</numerusform>
                <numerusform>%n channels written as %1.</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>tqm4::MainWindow</name>
        <message numerus="yes">
            <source>Changes written: %n block(s), all read back alike.</source>
            <translation>
                <numerusform>Changes written: %n block, all read back alike.</numerusform>
                <numerusform>Changes written: %n blocks, all read back alike.</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>tqm4::MemoryPage</name>
        <message numerus="yes">
            <source>Clear the %n selected channel(s)?</source>
            <translation>
                <numerusform>Clear the %n selected channel?</numerusform>
                <numerusform>Clear the %n selected channels?</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>Cut the %n selected channel(s)?</source>
            <translation>
                <numerusform>Cut the %n selected channel?</numerusform>
                <numerusform>Cut the %n selected channels?</numerusform>
            </translation>
        </message>
    </context>
</TS>
