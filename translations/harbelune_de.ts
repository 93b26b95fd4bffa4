<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CommandLine</name>
    <message>
        <source>Shows this help and exits.</source>
        <translation>Zeigt diese Hilfe an und beendet das Programm.</translation>
    </message>
    <message>
        <source>Shows the version and exits.</source>
        <translation>Zeigt die Version an und beendet das Programm.</translation>
    </message>
    <message>
        <source>
Try &quot;harbelune --help&quot; for the command line.
</source>
        <translation>
„harbelune --help“ beschreibt die Befehlszeile.
</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a local file address.</source>
        <translation>„%1“ ist keine Adresse einer lokalen Datei.</translation>
    </message>
    <message>
        <source>Usage: harbelune [options] [FILE | ftp://[user@]host[:port]/path/file ...]
A text editor for files on FTP and SFTP servers.

Options:
  -h, --help     Shows this help and exits.
  -v, --version  Shows the version and exits.

Arguments:
  FILE           A local file (or a file:// address) to open in a tab.
  ftp://[user@]host[:port]/path/file
                 Connects to host, asks for the password and opens the file
                 in a tab. The path is relative to the login folder; %2F at
                 its start makes it absolute.
  ftps://...     The same with TLS from the first byte (port 990 unless given).
  sftp://[user@]host[:port]/path/file
                 The same over SSH (port 22 unless given). The path is
                 absolute; /~/ at its start makes it relative to the login
                 folder.
</source>
        <translation>Aufruf: harbelune [Optionen] [DATEI | ftp://[benutzer@]host[:port]/pfad/datei ...]
Ein Texteditor für Dateien auf FTP- und SFTP-Servern.

Optionen:
  -h, --help     Zeigt diese Hilfe und beendet das Programm.
  -v, --version  Zeigt die Version und beendet das Programm.

Argumente:
  DATEI          Eine lokale Datei (oder eine file://-Adresse), die in einem Reiter geöffnet wird.
  ftp://[benutzer@]host[:port]/pfad/datei
                 Verbindet mit host, fragt nach dem Passwort und öffnet die Datei
                 in einem Reiter. Der Pfad gilt ab dem Anmeldeordner; %2F an
                 seinem Anfang macht ihn absolut.
  ftps://...     Dasselbe mit TLS ab dem ersten Byte (Port 990, wenn keiner angegeben ist).
  sftp://[benutzer@]host[:port]/pfad/datei
                 Dasselbe über SSH (Port 22, wenn keiner angegeben ist). Der Pfad ist
                 absolut; /~/ an seinem Anfang macht ihn relativ zum
                 Anmeldeordner.
</translation>
    </message>
</context>
<context>
    <name>CommandState</name>
    <message>
        <source>Connection lost</source>
        <translation>Verbindung verloren</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>%1 object(s) selected (%2)</source>
        <translation>%1 Objekt(e) ausgewählt (%2)</translation>
    </message>
</context>
<context>
    <name>CompareWidget</name>
    <message>
        <source>Compare with the server</source>
        <translation>Vergleich mit dem Server</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>Ihre Fassung</translation>
    </message>
    <message>
        <source>&amp;Previous change</source>
        <translation>&amp;Vorherige Änderung</translation>
    </message>
    <message>
        <source>Previous change</source>
        <translation>Vorherige Änderung</translation>
    </message>
    <message>
        <source>Previous change (Alt+Up)</source>
        <translation>Vorherige Änderung (Alt+Pfeil hoch)</translation>
    </message>
    <message>
        <source>&amp;Next change</source>
        <translation>&amp;Nächste Änderung</translation>
    </message>
    <message>
        <source>Next change</source>
        <translation>Nächste Änderung</translation>
    </message>
    <message>
        <source>Next change (Alt+Down)</source>
        <translation>Nächste Änderung (Alt+Pfeil runter)</translation>
    </message>
    <message>
        <source>&amp;Take the server&apos;s lines</source>
        <translation>Zeilen des Servers &amp;übernehmen</translation>
    </message>
    <message>
        <source>Take the server&apos;s lines</source>
        <translation>Zeilen des Servers übernehmen</translation>
    </message>
    <message>
        <source>Replace your lines of this change by the server&apos;s (Alt+Left); Undo in your document takes it back</source>
        <translation>Ersetzt Ihre Zeilen dieser Änderung durch die des Servers (Alt+Pfeil links); Rückgängig in Ihrem Dokument nimmt es zurück</translation>
    </message>
    <message>
        <source>Compare status</source>
        <translation>Stand des Vergleichs</translation>
    </message>
    <message>
        <source>On the server</source>
        <translation>Auf dem Server</translation>
    </message>
    <message>
        <source>Your version</source>
        <translation>Ihre Fassung</translation>
    </message>
    <message>
        <source>The server&apos;s version</source>
        <translation>Die Fassung des Servers</translation>
    </message>
    <message>
        <source>Only the line ends differ</source>
        <translation>Nur die Zeilenenden unterscheiden sich</translation>
    </message>
    <message>
        <source>No differences</source>
        <translation>Keine Unterschiede</translation>
    </message>
    <message>
        <source>Change %1 of %2</source>
        <translation>Änderung %1 von %2</translation>
    </message>
</context>
<context>
    <name>ConnectPanel</name>
    <message>
        <source>Connecting</source>
        <translation>Verbindungsaufbau</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbinde ...</translation>
    </message>
    <message>
        <source>Encrypted connection</source>
        <translation>Verschlüsselte Verbindung</translation>
    </message>
    <message>
        <source>The connection to the server is encrypted with TLS</source>
        <translation>Die Verbindung zum Server ist mit TLS verschlüsselt</translation>
    </message>
</context>
<context>
    <name>DocumentCodec</name>
    <message>
        <source>UTF-8 with BOM</source>
        <translation>UTF-8 mit BOM</translation>
    </message>
    <message>
        <source>UTF-16 LE with BOM</source>
        <translation>UTF-16 LE mit BOM</translation>
    </message>
    <message>
        <source>UTF-16 BE with BOM</source>
        <translation>UTF-16 BE mit BOM</translation>
    </message>
    <message>
        <source>UTF-8 and Windows-1252</source>
        <translation>UTF-8 und Windows-1252</translation>
    </message>
    <message>
        <source>%1, mixed</source>
        <translation>%1, gemischt</translation>
    </message>
    <message>
        <source>UTF-16 with BOM</source>
        <translation>UTF-16 mit BOM</translation>
    </message>
</context>
<context>
    <name>DocumentFileDialogs</name>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>DocumentManager</name>
    <message>
        <source>&gt; Not inserted: the name &quot;%1&quot; cannot be used for a local file</source>
        <translation>&gt; Nicht eingefügt: Der Name „%1“ kann für keine lokale Datei verwendet werden</translation>
    </message>
    <message>
        <source>The download failed.</source>
        <translation>Das Herunterladen ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Cannot load picture &quot;%1&quot;. %2</source>
        <translation>Das Bild „%1“ kann nicht geladen werden. %2</translation>
    </message>
    <message>
        <source>&gt; The upload has not finished; nothing was closed.</source>
        <translation>&gt; Das Hochladen ist nicht abgeschlossen; nichts wurde geschlossen.</translation>
    </message>
    <message>
        <source>Save changes to %1 ?</source>
        <translation>Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <source>The server does not have the latest version of %1.
Delete the local copy %2 anyway?</source>
        <translation>Der Server hat nicht die neueste Fassung von %1.
Die lokale Kopie %2 trotzdem löschen?</translation>
    </message>
    <message>
        <source>Kept: %1</source>
        <translation>Behalten: %1</translation>
    </message>
    <message>
        <source>Delete: %1</source>
        <translation>Löschen: %1</translation>
    </message>
    <message>
        <source>This file has been modified, but can&apos;t be saved to the server - no connection.
Do you want to save it locally instead ?</source>
        <translation>Diese Datei wurde geändert, kann aber nicht auf dem Server gespeichert werden – keine Verbindung.
Möchten Sie sie stattdessen lokal speichern?</translation>
    </message>
    <message>
        <source>The server does not have the latest version of %1.
Its text is kept in %2. Quit anyway?</source>
        <translation>Der Server hat nicht die neueste Fassung von %1.
Ihr Text bleibt in %2 erhalten. Trotzdem beenden?</translation>
    </message>
    <message>
        <source>Reopen with &amp;Encoding</source>
        <translation>Mit &amp;Kodierung neu öffnen</translation>
    </message>
    <message>
        <source>Reopen with Encoding</source>
        <translation>Mit Kodierung neu öffnen</translation>
    </message>
    <message>
        <source>Reopen the document as %1</source>
        <translation>Das Dokument als %1 neu öffnen</translation>
    </message>
    <message>
        <source>%1 has been modified.
Reopen it as %2 and lose the changes?</source>
        <translation>%1 wurde geändert.
Als %2 neu öffnen und die Änderungen verwerfen?</translation>
    </message>
    <message>
        <source>the listing does not name its target</source>
        <translation>die Auflistung nennt ihr Ziel nicht</translation>
    </message>
    <message>
        <source>its target names no file</source>
        <translation>ihr Ziel nennt keine Datei</translation>
    </message>
    <message>
        <source>its target %1 is a folder</source>
        <translation>ihr Ziel %1 ist ein Ordner</translation>
    </message>
    <message>
        <source>the permissions of its target %1 are not known</source>
        <translation>die Zugriffsrechte ihres Ziels %1 sind unbekannt</translation>
    </message>
    <message>
        <source>it leads through too many links</source>
        <translation>sie führt über zu viele Verknüpfungen</translation>
    </message>
    <message>
        <source>%1 is a link, and %2: saves store straight to its name.</source>
        <translation>%1 ist eine Verknüpfung, und %2: Speichern schreibt direkt unter ihren Namen.</translation>
    </message>
    <message>
        <source>%1 is a link to %2: saves replace that file.</source>
        <translation>%1 ist eine Verknüpfung auf %2: Speichern ersetzt diese Datei.</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen ...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter ...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>C&amp;lose All</source>
        <translation>&amp;Alle schließen</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken ...</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen ...</translation>
    </message>
    <message>
        <source>Search &amp;Again</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation>E&amp;rsetzen ...</translation>
    </message>
    <message>
        <source>Go to Line number</source>
        <translation>Gehe zu Zeilennummer</translation>
    </message>
    <message>
        <source>Editor &amp;Properties...</source>
        <translation>Editor-&amp;Eigenschaften ...</translation>
    </message>
    <message>
        <source>Goto Line Number</source>
        <translation>Gehe zu Zeilennummer</translation>
    </message>
    <message>
        <source>Editor Properties</source>
        <translation>Editor-Eigenschaften</translation>
    </message>
    <message>
        <source>Find History</source>
        <translation>Suchverlauf</translation>
    </message>
    <message>
        <source>Close &amp;File</source>
        <translation>Datei s&amp;chließen</translation>
    </message>
    <message>
        <source>C&amp;ut</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Editor Properties</source>
        <translation>&amp;Editor-Eigenschaften</translation>
    </message>
    <message>
        <source>Cannot create the local copy %1</source>
        <translation>Die lokale Kopie %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Not opened: the name &quot;%1&quot; cannot be used for a local file</source>
        <translation>Nicht geöffnet: Der Name „%1“ kann für keine lokale Datei verwendet werden</translation>
    </message>
    <message>
        <source>Cannot create the local copy of %1</source>
        <translation>Die lokale Kopie von %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Download of %1 failed: the document was not opened.</source>
        <translation>Herunterladen von %1 fehlgeschlagen: Das Dokument wurde nicht geöffnet.</translation>
    </message>
    <message>
        <source>&gt; %1 The server does not have the latest version of %2; it is kept in %3</source>
        <translation>&gt; %1 Der Server hat nicht die neueste Fassung von %2; sie bleibt in %3 erhalten</translation>
    </message>
    <message>
        <source>Saving: %1</source>
        <translation>Speichern: %1</translation>
    </message>
    <message>
        <source>Not connected.</source>
        <translation>Nicht verbunden.</translation>
    </message>
    <message>
        <source>Connected to another server than the one %1 came from (%2).</source>
        <translation>Mit einem anderen Server verbunden als dem, von dem %1 stammt (%2).</translation>
    </message>
    <message>
        <source>&gt; %1 The server does not have the latest version; it is kept in %2</source>
        <translation>&gt; %1 Der Server hat nicht die neueste Fassung; sie bleibt in %2 erhalten</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Speichern unter ...</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a valid file name.</source>
        <translation>„%1“ ist kein gültiger Dateiname.</translation>
    </message>
    <message>
        <source>Download of the server&apos;s %1 failed.</source>
        <translation>Herunterladen der Serverfassung von %1 fehlgeschlagen.</translation>
    </message>
    <message>
        <source>%1 (server)</source>
        <translation>%1 (Server)</translation>
    </message>
    <message>
        <source>%1 is a link whose target is not known: stored straight to its name.</source>
        <translation>%1 ist eine Verknüpfung mit unbekanntem Ziel: direkt unter ihrem Namen gespeichert.</translation>
    </message>
    <message>
        <source>No temporary file can be created beside %1 (%2): uploading directly over it.</source>
        <translation>Neben %1 kann keine temporäre Datei angelegt werden (%2): Die Datei wird direkt überschrieben.</translation>
    </message>
    <message>
        <source>The server holds %1 of the %2 bytes sent.</source>
        <translation>Auf dem Server liegen %1 der %2 gesendeten Bytes.</translation>
    </message>
    <message>
        <source>The server refused to replace %1.</source>
        <translation>Der Server hat das Ersetzen von %1 abgelehnt.</translation>
    </message>
    <message>
        <source>&gt; The previous version of %1 is left as %2</source>
        <translation>&gt; Die vorige Fassung von %1 bleibt als %2 erhalten</translation>
    </message>
    <message>
        <source>The server did not tell the size or time of %1: the check for changes by others was not possible.</source>
        <translation>Der Server hat Größe oder Zeit von %1 nicht genannt: Die Prüfung auf Änderungen durch andere war nicht möglich.</translation>
    </message>
    <message>
        <source>%1 on the server: %2; when opened: %3</source>
        <translation>%1 auf dem Server: %2; beim Öffnen: %3</translation>
    </message>
    <message>
        <source>%1 changed on the server - %2</source>
        <translation>%1 auf dem Server geändert – %2</translation>
    </message>
    <message>
        <source>%1 was changed on the server since you opened it</source>
        <translation>%1 wurde auf dem Server geändert, seit Sie die Datei geöffnet haben</translation>
    </message>
    <message>
        <source>On the server now: %1
Yours: %2
When you opened it: %3</source>
        <translation>Jetzt auf dem Server: %1
Ihre Fassung: %2
Beim Öffnen: %3</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>Übers&amp;chreiben</translation>
    </message>
    <message>
        <source>&amp;Compare</source>
        <translation>&amp;Vergleichen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Not uploaded: the file was deleted on the server.</source>
        <translation>Nicht hochgeladen: Die Datei wurde auf dem Server gelöscht.</translation>
    </message>
    <message>
        <source>Not uploaded: the file was changed on the server.</source>
        <translation>Nicht hochgeladen: Die Datei wurde auf dem Server geändert.</translation>
    </message>
    <message>
        <source>The server tells neither size nor time of %1: the check for changes by others was not possible.</source>
        <translation>Der Server nennt weder Größe noch Zeit von %1: Die Prüfung auf Änderungen durch andere war nicht möglich.</translation>
    </message>
    <message>
        <source>Uploading %1 to %2</source>
        <translation>%1 wird nach %2 hochgeladen</translation>
    </message>
    <message>
        <source>Cannot read %1.</source>
        <translation>%1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The connection was lost while saving %1: reconnecting to upload it once more.</source>
        <translation>Die Verbindung ging beim Speichern von %1 verloren: Neue Verbindung, um die Datei noch einmal hochzuladen.</translation>
    </message>
    <message>
        <source>The connection was lost.</source>
        <translation>Die Verbindung ist verloren gegangen.</translation>
    </message>
    <message>
        <source>%1: unchanged, not uploaded</source>
        <translation>%1: unverändert, nicht hochgeladen</translation>
    </message>
    <message>
        <source>&gt; Cannot keep a copy of %1 in %2</source>
        <translation>&gt; Eine Kopie von %1 kann nicht in %2 aufbewahrt werden</translation>
    </message>
    <message>
        <source>Uploading the kept copy of %1</source>
        <translation>Die aufbewahrte Kopie von %1 wird hochgeladen</translation>
    </message>
    <message>
        <source>%1 is saved on this computer only.
Connect to %2 and save it on the server ?</source>
        <translation>%1 ist nur auf diesem Computer gespeichert.
Mit %2 verbinden und die Datei auf dem Server speichern?</translation>
    </message>
    <message>
        <source>Opened the kept copy of %1 (%2)</source>
        <translation>Die aufbewahrte Kopie von %1 wurde geöffnet (%2)</translation>
    </message>
    <message>
        <source>Discarded a kept copy: %1</source>
        <translation>Aufbewahrte Kopie verworfen: %1</translation>
    </message>
    <message>
        <source>Go to Line Number</source>
        <translation>Gehe zu Zeilennummer</translation>
    </message>
    <message>
        <source>Line number</source>
        <translation>Zeilennummer</translation>
    </message>
    <message>
        <source>untitled%1</source>
        <translation>unbenannt%1</translation>
    </message>
    <message>
        <source>&gt; Compare with server: not connected.</source>
        <translation>&gt; Mit Server vergleichen: nicht verbunden.</translation>
    </message>
    <message>
        <source>&gt; Compare with server: %1 belongs to %2, not to this session.</source>
        <translation>&gt; Mit Server vergleichen: %1 gehört zu %2, nicht zu dieser Sitzung.</translation>
    </message>
    <message>
        <source>&gt; Compare with server: the connection is busy; try again when it is done.</source>
        <translation>&gt; Mit Server vergleichen: Die Verbindung ist beschäftigt; versuchen Sie es erneut, wenn sie frei ist.</translation>
    </message>
    <message>
        <source>Co&amp;mpare with server</source>
        <translation>&amp;Mit Server vergleichen</translation>
    </message>
    <message>
        <source>%1 changed on the server (now %2).</source>
        <translation>%1 wurde auf dem Server geändert (jetzt %2).</translation>
    </message>
    <message>
        <source>&gt; %1 has unsaved changes: not reloaded.</source>
        <translation>&gt; %1 hat ungespeicherte Änderungen: nicht neu geladen.</translation>
    </message>
    <message>
        <source>&gt; Reload of %1: the connection is busy; try again when it is done.</source>
        <translation>&gt; Neu laden von %1: Die Verbindung ist beschäftigt; versuchen Sie es erneut, wenn sie frei ist.</translation>
    </message>
    <message>
        <source>&gt; Download of %1 failed: the document was not reloaded.</source>
        <translation>&gt; Herunterladen von %1 fehlgeschlagen: Das Dokument wurde nicht neu geladen.</translation>
    </message>
    <message>
        <source>%1 reloaded from the server.</source>
        <translation>%1 wurde vom Server neu geladen.</translation>
    </message>
    <message>
        <source>the connection was lost</source>
        <translation>die Verbindung ist verloren gegangen</translation>
    </message>
    <message>
        <source>its target %1 cannot be read (%2)</source>
        <translation>sein Ziel %1 kann nicht gelesen werden (%2)</translation>
    </message>
    <message>
        <source>Download of %1 failed: not connected.</source>
        <translation>Herunterladen von %1 fehlgeschlagen: nicht verbunden.</translation>
    </message>
    <message>
        <source>Do you want to save this file on the server you are currently connected to ?</source>
        <translation>Möchten Sie diese Datei auf dem Server speichern, mit dem Sie gerade verbunden sind?</translation>
    </message>
    <message>
        <source>Upload failed: %1</source>
        <translation>Hochladen fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>The server does not let %1 be written: %2</source>
        <translation>Der Server lässt %1 nicht schreiben: %2</translation>
    </message>
    <message>
        <source>&gt; The server refused the permissions %1 for %2, which may not keep them: %3</source>
        <translation>&gt; Der Server hat die Rechte %1 für %2 abgelehnt; die Datei behält sie womöglich nicht: %3</translation>
    </message>
    <message>
        <source>Cannot change to %1: %2</source>
        <translation>Wechsel nach %1 nicht möglich: %2</translation>
    </message>
</context>
<context>
    <name>EditorPropertiesDialog</name>
    <message>
        <source>Editor Properties</source>
        <translation>Editor-Eigenschaften</translation>
    </message>
    <message>
        <source>Property pages</source>
        <translation>Eigenschaftsseiten</translation>
    </message>
    <message>
        <source>&amp;Font...</source>
        <translation>&amp;Schrift ...</translation>
    </message>
    <message>
        <source>Tab width</source>
        <translation>Tabulatorbreite</translation>
    </message>
    <message>
        <source>&amp;Tab width:</source>
        <translation>&amp;Tabulatorbreite:</translation>
    </message>
    <message>
        <source>F&amp;oreground...</source>
        <translation>&amp;Vordergrund ...</translation>
    </message>
    <message>
        <source>Foreground colour</source>
        <translation>Vordergrundfarbe</translation>
    </message>
    <message>
        <source>&amp;Background...</source>
        <translation>&amp;Hintergrund ...</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>Schrift:</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Styles</source>
        <translation>Stile</translation>
    </message>
    <message>
        <source>Highlighting</source>
        <translation>Hervorhebung</translation>
    </message>
</context>
<context>
    <name>FolderCompare</name>
    <message>
        <source>Names that differ only in case: %1</source>
        <translation>Namen, die sich nur in der Groß- und Kleinschreibung unterscheiden: %1</translation>
    </message>
    <message>
        <source>A folder on one side, a file on the other</source>
        <translation>Auf der einen Seite ein Ordner, auf der anderen eine Datei</translation>
    </message>
    <message>
        <source>same</source>
        <translation>gleich</translation>
    </message>
    <message>
        <source>only local</source>
        <translation>nur lokal</translation>
    </message>
    <message>
        <source>only on the server</source>
        <translation>nur auf dem Server</translation>
    </message>
    <message>
        <source>local newer</source>
        <translation>lokal neuer</translation>
    </message>
    <message>
        <source>server newer</source>
        <translation>Server neuer</translation>
    </message>
    <message>
        <source>differs</source>
        <translation>verschieden</translation>
    </message>
    <message>
        <source>conflict</source>
        <translation>Konflikt</translation>
    </message>
    <message>
        <source>link</source>
        <translation>Verknüpfung</translation>
    </message>
    <message>
        <source>Aborted.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>%1 is not a folder.</source>
        <translation>%1 ist kein Ordner.</translation>
    </message>
    <message>
        <source>Not connected.</source>
        <translation>Nicht verbunden.</translation>
    </message>
    <message>
        <source>Too deep: not compared.</source>
        <translation>Zu tief verschachtelt: nicht verglichen.</translation>
    </message>
</context>
<context>
    <name>FtpDataChannel</name>
    <message>
        <source>550 Cannot write local file: </source>
        <translation>550 Lokale Datei kann nicht geschrieben werden: </translation>
    </message>
    <message>
        <source>550 Cannot read local file: </source>
        <translation>550 Lokale Datei kann nicht gelesen werden: </translation>
    </message>
    <message>
        <source>425 Data connection closed before it was ready.</source>
        <translation>425 Die Datenverbindung wurde geschlossen, bevor sie bereit war.</translation>
    </message>
    <message>
        <source>426 Data connection closed before the file was sent.</source>
        <translation>426 Die Datenverbindung wurde geschlossen, bevor die Datei gesendet war.</translation>
    </message>
    <message>
        <source>425 TLS on the data connection failed: </source>
        <translation>425 TLS auf der Datenverbindung fehlgeschlagen: </translation>
    </message>
    <message>
        <source>425 Cannot open data connection: </source>
        <translation>425 Datenverbindung kann nicht geöffnet werden: </translation>
    </message>
    <message>
        <source>426 Data connection broken: </source>
        <translation>426 Datenverbindung abgebrochen: </translation>
    </message>
    <message>
        <source>425 Cannot encrypt the data connection.</source>
        <translation>425 Die Datenverbindung kann nicht verschlüsselt werden.</translation>
    </message>
    <message>
        <source>425 The data connection shows another certificate than the control connection.</source>
        <translation>425 Die Datenverbindung zeigt ein anderes Zertifikat als die Steuerverbindung.</translation>
    </message>
</context>
<context>
    <name>FtpLink</name>
    <message>
        <source>The argument is not a valid ftp:// address.</source>
        <translation>Das Argument ist keine gültige ftp://-Adresse.</translation>
    </message>
    <message>
        <source>Only ftp:// and ftps:// addresses can be opened, not &quot;%1:&quot;.</source>
        <translation>Nur ftp://- und ftps://-Adressen können geöffnet werden, nicht „%1:“.</translation>
    </message>
    <message>
        <source>The address names no usable port.</source>
        <translation>Die Adresse nennt keinen verwendbaren Port.</translation>
    </message>
    <message>
        <source>The user name or password of the address holds characters that cannot be sent to a server.</source>
        <translation>Benutzername oder Passwort der Adresse enthalten Zeichen, die nicht an einen Server gesendet werden können.</translation>
    </message>
    <message>
        <source>The path of the address holds bytes that cannot be sent to a server: line breaks, or text that is not UTF-8.</source>
        <translation>Der Pfad der Adresse enthält Bytes, die nicht an einen Server gesendet werden können: Zeilenumbrüche oder Text, der kein UTF-8 ist.</translation>
    </message>
    <message>
        <source>Only ftp:// and ftps:// (or sftp://) addresses can be opened, not &quot;%1:&quot;.</source>
        <translation>Nur ftp://- und ftps://-Adressen (oder sftp://) können geöffnet werden, nicht „%1:“.</translation>
    </message>
</context>
<context>
    <name>FtpLinkOpener</name>
    <message>
        <source>Not opened: %1 (one server per start).</source>
        <translation>Nicht geöffnet: %1 (ein Server pro Start).</translation>
    </message>
    <message>
        <source>Opening %1</source>
        <translation>%1 wird geöffnet</translation>
    </message>
    <message>
        <source>Not opened: %1 (no connection).</source>
        <translation>Nicht geöffnet: %1 (keine Verbindung).</translation>
    </message>
    <message>
        <source>Not opened: %1 (cannot change to %2).</source>
        <translation>Nicht geöffnet: %1 (Wechsel nach %2 nicht möglich).</translation>
    </message>
</context>
<context>
    <name>FtpSession</name>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>FTP server to connect to, for example ftp.example.com</source>
        <translation>FTP-Server, mit dem verbunden wird, zum Beispiel ftp.example.com</translation>
    </message>
    <message>
        <source>Host or host:port</source>
        <translation>Host oder Host:Port</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>user name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>Verbindung &amp;trennen</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Verbindung trennen</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Transfer Mode</source>
        <translation>Ü&amp;bertragungsart</translation>
    </message>
    <message>
        <source>&amp;Auto</source>
        <translation>&amp;Automatisch</translation>
    </message>
    <message>
        <source>The transfer mode for manual up-/download will be choosen automatically.</source>
        <translation>Die Übertragungsart für manuelles Hoch- und Herunterladen wird automatisch gewählt.</translation>
    </message>
    <message>
        <source>A&amp;SCII</source>
        <translation>A&amp;SCII</translation>
    </message>
    <message>
        <source>All manual file up-/downloads will be ASCII transfers</source>
        <translation>Alle manuellen Dateiübertragungen erfolgen als ASCII</translation>
    </message>
    <message>
        <source>&amp;Binary</source>
        <translation>&amp;Binär</translation>
    </message>
    <message>
        <source>All manual file up-/downloads will be binary transfers</source>
        <translation>Alle manuellen Dateiübertragungen erfolgen binär</translation>
    </message>
    <message>
        <source>&amp;System Type</source>
        <translation>S&amp;ystemtyp</translation>
    </message>
    <message>
        <source>&amp;UNIX</source>
        <translation>&amp;UNIX</translation>
    </message>
    <message>
        <source>&amp;Windows</source>
        <translation>&amp;Windows</translation>
    </message>
    <message>
        <source>Please enter a host name first!</source>
        <translation>Bitte geben Sie zuerst einen Hostnamen ein!</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a host name. Write a host name or address, optionally followed by &quot;:port&quot;; an IPv6 address with a port goes in brackets: [::1]:2121.</source>
        <translation>„%1“ ist kein Hostname. Geben Sie einen Hostnamen oder eine Adresse ein, wahlweise gefolgt von „:Port“; eine IPv6-Adresse mit Port steht in eckigen Klammern: [::1]:2121.</translation>
    </message>
    <message>
        <source>Connect to server</source>
        <translation>Mit Server verbinden</translation>
    </message>
    <message>
        <source>Password for %1@%2</source>
        <translation>Passwort für %1@%2</translation>
    </message>
    <message>
        <source>Connecting to: </source>
        <translation>Verbinde mit: </translation>
    </message>
    <message>
        <source>Waiting...</source>
        <translation>Warte ...</translation>
    </message>
    <message>
        <source>Done !</source>
        <translation>Fertig!</translation>
    </message>
    <message>
        <source>Connecting again to: </source>
        <translation>Erneut verbinden mit: </translation>
    </message>
    <message>
        <source>Please try again.</source>
        <translation>Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Connection lost !</source>
        <translation>Verbindung verloren!</translation>
    </message>
    <message>
        <source>The server ended the session. The next command connects again.</source>
        <translation>Der Server hat die Sitzung beendet. Der nächste Befehl verbindet erneut.</translation>
    </message>
    <message>
        <source>Connection lost ! The next command connects again.</source>
        <translation>Verbindung verloren! Der nächste Befehl verbindet erneut.</translation>
    </message>
    <message>
        <source>Disconnected !</source>
        <translation>Verbindung getrennt!</translation>
    </message>
    <message>
        <source>Not connected: %1 offers no encryption, and the password was not sent.</source>
        <translation>Nicht verbunden: %1 bietet keine Verschlüsselung, und das Passwort wurde nicht gesendet.</translation>
    </message>
    <message>
        <source>The settings file could not be written: the choice for %1 is not kept.</source>
        <translation>Die Einstellungsdatei konnte nicht geschrieben werden: Die Wahl für %1 bleibt nicht erhalten.</translation>
    </message>
    <message>
        <source>%1 offers no encryption: the password goes unencrypted, as allowed, and so will every file.</source>
        <translation>%1 bietet keine Verschlüsselung: Das Passwort wird wie erlaubt unverschlüsselt gesendet, ebenso jede Datei.</translation>
    </message>
    <message>
        <source>The server does not offer TLS: the password went unencrypted, and so will every file.</source>
        <translation>Der Server bietet kein TLS an: Das Passwort ging unverschlüsselt hinaus, und so wird auch jede Datei gesendet.</translation>
    </message>
    <message>
        <source>Certificate of %1 trusted earlier: %2</source>
        <translation>Zertifikat von %1, dem früher vertraut wurde: %2</translation>
    </message>
    <message>
        <source>!!! THE CERTIFICATE OF %1 HAS CHANGED since you trusted it. Now %2, trusted was %3. Someone may be intercepting the connection.</source>
        <translation>!!! DAS ZERTIFIKAT VON %1 HAT SICH GEÄNDERT, seit Sie ihm vertraut haben. Jetzt %2, vertraut war %3. Möglicherweise hört jemand die Verbindung ab.</translation>
    </message>
    <message>
        <source>The new certificate of %1 is trusted from now on.</source>
        <translation>Dem neuen Zertifikat von %1 wird ab jetzt vertraut.</translation>
    </message>
    <message>
        <source>The new certificate of %1 is trusted for this session.</source>
        <translation>Dem neuen Zertifikat von %1 wird für diese Sitzung vertraut.</translation>
    </message>
    <message>
        <source>The changed certificate of %1 was refused.</source>
        <translation>Das geänderte Zertifikat von %1 wurde abgelehnt.</translation>
    </message>
    <message>
        <source>599 Error: %1</source>
        <translation>599 Fehler: %1</translation>
    </message>
</context>
<context>
    <name>HelpCommands</name>
    <message>
        <source>Harbelune %1

A text editor for files that live on FTP servers: browse the server, edit a file in a syntax-highlighted tab, and every save sends it straight back.</source>
        <translation>Harbelune %1

Ein Texteditor für Dateien, die auf FTP-Servern liegen: Durchsuchen Sie den Server, bearbeiten Sie eine Datei in einem Reiter mit Syntaxhervorhebung, und jedes Speichern schickt sie direkt zurück.</translation>
    </message>
    <message>
        <source>About Harbelune</source>
        <translation>Über Harbelune</translation>
    </message>
</context>
<context>
    <name>HostField</name>
    <message>
        <source>&quot;%1&quot; is not a host name.</source>
        <translation>„%1“ ist kein Hostname.</translation>
    </message>
</context>
<context>
    <name>LocalFileModel</name>
    <message>
        <source>&quot;%1&quot; could not be renamed.</source>
        <translation>„%1“ konnte nicht umbenannt werden.</translation>
    </message>
</context>
<context>
    <name>LocalFileOps</name>
    <message>
        <source>cannot create the link</source>
        <translation>die Verknüpfung kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>cannot create the folder</source>
        <translation>der Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>copied, but the original could not be removed</source>
        <translation>kopiert, aber das Original konnte nicht entfernt werden</translation>
    </message>
    <message>
        <source>The folder %1 cannot be found.</source>
        <translation>Der Ordner %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>it no longer exists</source>
        <translation>es existiert nicht mehr</translation>
    </message>
    <message>
        <source>a folder cannot go into itself</source>
        <translation>ein Ordner kann nicht in sich selbst liegen</translation>
    </message>
    <message>
        <source>Cannot create the folder </source>
        <translation>Der Ordner kann nicht angelegt werden: </translation>
    </message>
    <message>
        <source>Cannot create </source>
        <translation>Anlegen nicht möglich: </translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file name.</source>
        <translation>„%1“ ist kein Dateiname.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; exists already; nothing was renamed.</source>
        <translation>„%1“ existiert bereits; nichts wurde umbenannt.</translation>
    </message>
</context>
<context>
    <name>MainActions</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen ...</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter ...</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>C&amp;lose All</source>
        <translation>&amp;Alle schließen</translation>
    </message>
    <message>
        <source>Close All</source>
        <translation>Alle schließen</translation>
    </message>
    <message>
        <source>&amp;Download</source>
        <translation>&amp;Herunterladen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>&amp;Upload Local File</source>
        <translation>Lokale Datei hoch&amp;laden</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>&amp;Retry Failed Transfers</source>
        <translation>Fehlgeschlagene Übertragungen &amp;wiederholen</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken ...</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen ...</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Search &amp;Again</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Search Again</source>
        <translation>Weitersuchen</translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation>E&amp;rsetzen ...</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Go to Line number</source>
        <translation>Gehe zu Zeilennummer</translation>
    </message>
    <message>
        <source>Goto Line Number</source>
        <translation>Gehe zu Zeilennummer</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>&amp;Search &amp;&amp; Replace</source>
        <translation>&amp;Suchen &amp;&amp; Ersetzen</translation>
    </message>
    <message>
        <source>Search &amp; Replace</source>
        <translation>Suchen &amp; Ersetzen</translation>
    </message>
    <message>
        <source>FTP &amp;Directory</source>
        <translation>FTP-&amp;Verzeichnis</translation>
    </message>
    <message>
        <source>FTP Directory</source>
        <translation>FTP-Verzeichnis</translation>
    </message>
    <message>
        <source>FTP &amp;Log</source>
        <translation>FTP-&amp;Protokoll</translation>
    </message>
    <message>
        <source>FTP Log</source>
        <translation>FTP-Protokoll</translation>
    </message>
    <message>
        <source>&amp;Explorer</source>
        <translation>&amp;Explorer</translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>Explorer</translation>
    </message>
    <message>
        <source>&amp;Transfer Queue</source>
        <translation>Ü&amp;bertragungswarteschlange</translation>
    </message>
    <message>
        <source>Transfer Queue</source>
        <translation>Übertragungswarteschlange</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>Verbindung &amp;trennen</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Verbindung trennen</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>De&amp;lete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>M&amp;ove</source>
        <translation>Vers&amp;chieben</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Chan&amp;ge Directory</source>
        <translation>Verzeichnis &amp;wechseln</translation>
    </message>
    <message>
        <source>Change Directory</source>
        <translation>Verzeichnis wechseln</translation>
    </message>
    <message>
        <source>&amp;Make Directory</source>
        <translation>Verzeichnis a&amp;nlegen</translation>
    </message>
    <message>
        <source>Make Directory</source>
        <translation>Verzeichnis anlegen</translation>
    </message>
    <message>
        <source>&amp;Properties...</source>
        <translation>&amp;Eigenschaften ...</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Editor &amp;Properties...</source>
        <translation>Editor-&amp;Eigenschaften ...</translation>
    </message>
    <message>
        <source>Editor Properties</source>
        <translation>Editor-Eigenschaften</translation>
    </message>
    <message>
        <source>Site&amp;Manager...</source>
        <translation>&amp;Serververwaltung ...</translation>
    </message>
    <message>
        <source>SiteManager</source>
        <translation>Serververwaltung</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>E&amp;instellungen ...</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Documentation</source>
        <translation>&amp;Dokumentation</translation>
    </message>
    <message>
        <source>Check for &amp;updates</source>
        <translation>Nach &amp;Aktualisierungen suchen</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <source>Online &amp;Support Forum</source>
        <translation>Online-&amp;Supportforum</translation>
    </message>
    <message>
        <source>Online Support Forum</source>
        <translation>Online-Supportforum</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber ...</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>&amp;Transfer Mode</source>
        <translation>Ü&amp;bertragungsart</translation>
    </message>
    <message>
        <source>Reopen with &amp;Encoding</source>
        <translation>Mit &amp;Kodierung neu öffnen</translation>
    </message>
    <message>
        <source>&amp;System Type</source>
        <translation>S&amp;ystemtyp</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Toolbars</source>
        <translation>&amp;Werkzeugleisten</translation>
    </message>
    <message>
        <source>FT&amp;P</source>
        <translation>FT&amp;P</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Co&amp;mpare with server</source>
        <translation>&amp;Mit Server vergleichen</translation>
    </message>
    <message>
        <source>Compare with server</source>
        <translation>Mit Server vergleichen</translation>
    </message>
    <message>
        <source>Line &amp;Numbers</source>
        <translation>Zeilen&amp;nummern</translation>
    </message>
    <message>
        <source>Line Numbers</source>
        <translation>Zeilennummern</translation>
    </message>
    <message>
        <source>Compare and Sy&amp;nchronise Folders...</source>
        <translation>&amp;Ordner vergleichen und abgleichen ...</translation>
    </message>
    <message>
        <source>Compare and Synchronise Folders</source>
        <translation>Ordner vergleichen und abgleichen</translation>
    </message>
</context>
<context>
    <name>ParallelTransfers</name>
    <message>
        <source>The folder was not made: %1</source>
        <translation>Der Ordner wurde nicht angelegt: %1</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message numerus="yes">
        <source>%1 refused more than %n session(s); the transfers go on over them: %2</source>
        <translation>
            <numerusform>%1 hat mehr als %n Sitzung abgelehnt; die Übertragungen laufen über diese weiter: %2</numerusform>
            <numerusform>%1 hat mehr als %n Sitzungen abgelehnt; die Übertragungen laufen über diese weiter: %2</numerusform>
        </translation>
    </message>
    <message>
        <source>Every transfer session was lost.</source>
        <translation>Alle Übertragungssitzungen sind verloren gegangen.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Select the download direcory:</source>
        <translation>Wählen Sie den Ordner für das Herunterladen:</translation>
    </message>
    <message>
        <source>Download the folder &quot;%1&quot; into:</source>
        <translation>Den Ordner „%1“ herunterladen nach:</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>RemoteDirectory</name>
    <message>
        <source>Directory history</source>
        <translation>Verzeichnisverlauf</translation>
    </message>
    <message>
        <source>Remote files</source>
        <translation>Dateien auf dem Server</translation>
    </message>
    <message>
        <source>De&amp;lete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>M&amp;ove</source>
        <translation>Vers&amp;chieben</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>Chan&amp;ge Directory</source>
        <translation>Verzeichnis &amp;wechseln</translation>
    </message>
    <message>
        <source>&amp;Make Directory</source>
        <translation>Verzeichnis a&amp;nlegen</translation>
    </message>
    <message>
        <source>&amp;Properties...</source>
        <translation>&amp;Eigenschaften ...</translation>
    </message>
    <message>
        <source>Refre&amp;sh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Down&amp;load</source>
        <translation>&amp;Herunterladen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Mo&amp;ve</source>
        <translation>Vers&amp;chieben</translation>
    </message>
    <message>
        <source>&amp;Change Directory</source>
        <translation>Verzeichnis &amp;wechseln</translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation>&amp;Eigenschaften</translation>
    </message>
    <message>
        <source>The directory listing could not be read.</source>
        <translation>Die Verzeichnisauflistung konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The directory listing could not be read: %1</source>
        <translation>Die Verzeichnisauflistung konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>A folder name must not hold line breaks.</source>
        <translation>Ein Ordnername darf keine Zeilenumbrüche enthalten.</translation>
    </message>
    <message>
        <source>Binary files can&apos;t be edited with Harbelune.</source>
        <translation>Binärdateien können mit Harbelune nicht bearbeitet werden.</translation>
    </message>
    <message>
        <source>Do you want to download the selected file(s) instead ?</source>
        <translation>Möchten Sie die ausgewählten Dateien stattdessen herunterladen?</translation>
    </message>
    <message>
        <source>Busy: drop again when the running transfer has ended.</source>
        <translation>Beschäftigt: Ziehen Sie erneut hierher, wenn die laufende Übertragung beendet ist.</translation>
    </message>
    <message>
        <source>Move selected file(s) to </source>
        <translation>Ausgewählte Dateien verschieben nach </translation>
    </message>
    <message>
        <source>Upload selected items to </source>
        <translation>Ausgewählte Objekte hochladen nach </translation>
    </message>
    <message>
        <source>The dragged entries are no longer listed; nothing was moved.</source>
        <translation>Die gezogenen Einträge sind nicht mehr aufgelistet; nichts wurde verschoben.</translation>
    </message>
    <message>
        <source>The folder dropped onto is no longer listed; nothing was moved.</source>
        <translation>Der Zielordner ist nicht mehr aufgelistet; nichts wurde verschoben.</translation>
    </message>
    <message>
        <source>The root folder &quot;/&quot; cannot be uploaded; nothing was uploaded.</source>
        <translation>Der Wurzelordner „/“ kann nicht hochgeladen werden; nichts wurde hochgeladen.</translation>
    </message>
    <message>
        <source>The folder dropped onto is no longer listed; nothing was uploaded.</source>
        <translation>Der Zielordner ist nicht mehr aufgelistet; nichts wurde hochgeladen.</translation>
    </message>
    <message>
        <source>Nothing was moved: the name of &quot;%1&quot; is not UTF-8.</source>
        <translation>Nichts wurde verschoben: Der Name von „%1“ ist kein UTF-8.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not moved: its name is not UTF-8.</source>
        <translation>„%1“ wurde nicht verschoben: Sein Name ist kein UTF-8.</translation>
    </message>
    <message>
        <source>A name must not contain line breaks.</source>
        <translation>Ein Name darf keine Zeilenumbrüche enthalten.</translation>
    </message>
    <message>
        <source>A new name must not contain &quot;/&quot;. Use Move to put an entry into another folder.</source>
        <translation>Ein neuer Name darf kein „/“ enthalten. Verwenden Sie „Verschieben“, um einen Eintrag in einen anderen Ordner zu bringen.</translation>
    </message>
    <message>
        <source>A new name must not be &quot;.&quot; or &quot;..&quot;.</source>
        <translation>Ein neuer Name darf nicht „.“ oder „..“ sein.</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot; ?</source>
        <translation>„%1“ löschen?</translation>
    </message>
    <message>
        <source>Delete all selected files ?</source>
        <translation>Alle ausgewählten Dateien löschen?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no longer in the list; skipped.</source>
        <translation>„%1“ ist nicht mehr in der Liste; übersprungen.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected folders ? All nested files and folders will be deleted !</source>
        <translation>Möchten Sie die ausgewählten Ordner wirklich löschen? Alle darin enthaltenen Dateien und Ordner werden gelöscht!</translation>
    </message>
    <message>
        <source>Could not enter the folder &quot;%1&quot;; nothing inside it was deleted.</source>
        <translation>Der Ordner „%1“ konnte nicht geöffnet werden; nichts darin wurde gelöscht.</translation>
    </message>
    <message>
        <source>Could not return to &quot;%1&quot;; deleting stopped.</source>
        <translation>Rückkehr nach „%1“ nicht möglich; das Löschen wurde angehalten.</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>New location</source>
        <translation>Neuer Ort</translation>
    </message>
    <message>
        <source>Make Directory</source>
        <translation>Verzeichnis anlegen</translation>
    </message>
    <message>
        <source>New directory</source>
        <translation>Neues Verzeichnis</translation>
    </message>
    <message>
        <source>Change Directory</source>
        <translation>Verzeichnis wechseln</translation>
    </message>
    <message>
        <source>Multi-Selection</source>
        <translation>Mehrfachauswahl</translation>
    </message>
    <message>
        <source>The permissions of &quot;%1&quot; were not changed: its name is not UTF-8.</source>
        <translation>Die Zugriffsrechte von „%1“ wurden nicht geändert: Sein Name ist kein UTF-8.</translation>
    </message>
    <message>
        <source>%1 (%2 bytes)</source>
        <translation>%1 (%2 Bytes)</translation>
    </message>
</context>
<context>
    <name>RemoteFingerprint</name>
    <message>
        <source>no such file</source>
        <translation>keine solche Datei</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>deleted</source>
        <translation>gelöscht</translation>
    </message>
    <message>
        <source>size not known</source>
        <translation>Größe unbekannt</translation>
    </message>
    <message>
        <source>time not known</source>
        <translation>Zeit unbekannt</translation>
    </message>
</context>
<context>
    <name>RemoteListModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation>Attribute</translation>
    </message>
</context>
<context>
    <name>SftpConnect</name>
    <message>
        <source>Connecting to: </source>
        <translation>Verbinde mit: </translation>
    </message>
    <message>
        <source>The connect was cancelled.</source>
        <translation>Der Verbindungsaufbau wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Could not connect: %1</source>
        <translation>Verbindung nicht möglich: %1</translation>
    </message>
    <message>
        <source>Connected to %1.</source>
        <translation>Verbunden mit %1.</translation>
    </message>
    <message>
        <source>Disconnected !</source>
        <translation>Verbindung getrennt!</translation>
    </message>
    <message>
        <source>Connecting again to: </source>
        <translation>Erneut verbinden mit: </translation>
    </message>
    <message>
        <source>Connection lost !</source>
        <translation>Verbindung verloren!</translation>
    </message>
    <message>
        <source>Connection lost ! The next command connects again.</source>
        <translation>Verbindung verloren! Der nächste Befehl verbindet erneut.</translation>
    </message>
</context>
<context>
    <name>SiteKeyring</name>
    <message>
        <source>no answer within %1 s</source>
        <translation>keine Antwort innerhalb von %1 s</translation>
    </message>
</context>
<context>
    <name>SitePasswords</name>
    <message>
        <source>No keyring answers (%1): site passwords stay scrambled in the settings file</source>
        <translation>Kein Schlüsselbund antwortet (%1): Serverpasswörter bleiben verschleiert in der Einstellungsdatei</translation>
    </message>
</context>
<context>
    <name>SwitchedRemoteSession</name>
    <message>
        <source>Not connected.</source>
        <translation>Nicht verbunden.</translation>
    </message>
</context>
<context>
    <name>SyncPlan</name>
    <message>
        <source>make folder on the server</source>
        <translation>Ordner auf dem Server anlegen</translation>
    </message>
    <message>
        <source>make local folder</source>
        <translation>lokalen Ordner anlegen</translation>
    </message>
    <message>
        <source>upload</source>
        <translation>hochladen</translation>
    </message>
    <message>
        <source>download</source>
        <translation>herunterladen</translation>
    </message>
    <message>
        <source>delete on the server</source>
        <translation>auf dem Server löschen</translation>
    </message>
    <message>
        <source>delete local</source>
        <translation>lokal löschen</translation>
    </message>
</context>
<context>
    <name>SyncRun</name>
    <message>
        <source>Aborted.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>Not connected.</source>
        <translation>Nicht verbunden.</translation>
    </message>
    <message>
        <source>The folder could not be made.</source>
        <translation>Der Ordner konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>It could not be deleted.</source>
        <translation>Es konnte nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>Uploaded, but its time could not be set: %1</source>
        <translation>Hochgeladen, aber seine Zeit konnte nicht gesetzt werden: %1</translation>
    </message>
</context>
<context>
    <name>TAbortImage</name>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TCertificateDialog</name>
    <message>
        <source>The certificate of %1 has changed</source>
        <translation>Das Zertifikat von %1 hat sich geändert</translation>
    </message>
    <message>
        <source>Server certificate</source>
        <translation>Serverzertifikat</translation>
    </message>
    <message>
        <source>WARNING: the certificate of %1 has CHANGED since you trusted it. This can mean that someone is intercepting the connection. The certificate trusted before had the fingerprint %2.</source>
        <translation>WARNUNG: Das Zertifikat von %1 hat sich GEÄNDERT, seit Sie ihm vertraut haben. Das kann bedeuten, dass jemand die Verbindung abhört. Das zuvor vertraute Zertifikat hatte den Fingerabdruck %2.</translation>
    </message>
    <message>
        <source>The certificate of %1 could not be verified. Check its fingerprint with the server&apos;s administrator before you trust it.</source>
        <translation>Das Zertifikat von %1 konnte nicht überprüft werden. Gleichen Sie seinen Fingerabdruck mit dem Administrator des Servers ab, bevor Sie ihm vertrauen.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Inhaber</translation>
    </message>
    <message>
        <source>Issuer</source>
        <translation>Aussteller</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>Valid</source>
        <translation>Gültig</translation>
    </message>
    <message>
        <source>SHA-256 fingerprint</source>
        <translation>SHA-256-Fingerabdruck</translation>
    </message>
    <message>
        <source>Reasons</source>
        <translation>Gründe</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>Inhaber:</translation>
    </message>
    <message>
        <source>Issuer:</source>
        <translation>Aussteller:</translation>
    </message>
    <message>
        <source>Valid:</source>
        <translation>Gültig:</translation>
    </message>
    <message>
        <source>SHA-256:</source>
        <translation>SHA-256:</translation>
    </message>
    <message>
        <source>Reasons:</source>
        <translation>Gründe:</translation>
    </message>
    <message>
        <source>Trust &amp;once</source>
        <translation>&amp;Einmal vertrauen</translation>
    </message>
    <message>
        <source>Trust once</source>
        <translation>Einmal vertrauen</translation>
    </message>
    <message>
        <source>Always trust the new certificate %1</source>
        <translation>Dem neuen Zertifikat %1 immer vertrauen</translation>
    </message>
    <message>
        <source>&amp;Always trust this certificate</source>
        <translation>Diesem Zertifikat &amp;immer vertrauen</translation>
    </message>
    <message>
        <source>Always trust this certificate</source>
        <translation>Diesem Zertifikat immer vertrauen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TChangedBar</name>
    <message>
        <source>changed on the server</source>
        <translation>auf dem Server geändert</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Read the server&apos;s version; only without unsaved changes</source>
        <translation>Liest die Fassung des Servers; nur ohne ungespeicherte Änderungen</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Vergleichen</translation>
    </message>
    <message>
        <source>Keep mine</source>
        <translation>Meine behalten</translation>
    </message>
    <message>
        <source>Hide this until the server&apos;s file changes again; saving still asks before it overwrites</source>
        <translation>Blendet dies aus, bis sich die Datei auf dem Server erneut ändert; beim Speichern wird weiterhin vor dem Überschreiben gefragt</translation>
    </message>
    <message>
        <source>On the server now: %1</source>
        <translation>Jetzt auf dem Server: %1</translation>
    </message>
</context>
<context>
    <name>TConnectAnimation</name>
    <message>
        <source>Connecting animation</source>
        <translation>Animation des Verbindungsaufbaus</translation>
    </message>
</context>
<context>
    <name>TDirectoryEdit</name>
    <message>
        <source>Browse for a folder</source>
        <translation>Einen Ordner suchen</translation>
    </message>
    <message>
        <source>Select a folder</source>
        <translation>Einen Ordner wählen</translation>
    </message>
</context>
<context>
    <name>TFindDialog</name>
    <message>
        <source>Find Text</source>
        <translation>Text suchen</translation>
    </message>
    <message>
        <source>Text to find</source>
        <translation>Suchtext</translation>
    </message>
    <message>
        <source>&amp;Text to find:</source>
        <translation>&amp;Suchtext:</translation>
    </message>
    <message>
        <source>&amp;Case sensitive</source>
        <translation>&amp;Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>&amp;Whole words</source>
        <translation>&amp;Nur ganze Wörter</translation>
    </message>
    <message>
        <source>Whole words</source>
        <translation>Nur ganze Wörter</translation>
    </message>
    <message>
        <source>&amp;Regular expressions</source>
        <translation>&amp;Reguläre Ausdrücke</translation>
    </message>
    <message>
        <source>Regular expressions</source>
        <translation>Reguläre Ausdrücke</translation>
    </message>
    <message>
        <source>Forwar&amp;d</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <source>&amp;Selected text</source>
        <translation>&amp;Markierter Text</translation>
    </message>
    <message>
        <source>Selected text</source>
        <translation>Markierter Text</translation>
    </message>
    <message>
        <source>&amp;From cursor</source>
        <translation>&amp;Ab Cursor</translation>
    </message>
    <message>
        <source>From cursor</source>
        <translation>Ab Cursor</translation>
    </message>
    <message>
        <source>&amp;Entire scope</source>
        <translation>Gesamter &amp;Bereich</translation>
    </message>
    <message>
        <source>Entire scope</source>
        <translation>Gesamter Bereich</translation>
    </message>
    <message>
        <source>Search string &apos;%1&apos; not found</source>
        <translation>Suchtext „%1“ nicht gefunden</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Rückwärts</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Rückwärts</translation>
    </message>
    <message>
        <source>&amp;Global</source>
        <translation>&amp;Global</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Scope</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>Ursprung</translation>
    </message>
</context>
<context>
    <name>TFtpClient</name>
    <message>
        <source>426 Operation aborted.</source>
        <translation>426 Vorgang abgebrochen.</translation>
    </message>
    <message>
        <source>501 Refused: line break in command argument</source>
        <translation>501 Abgelehnt: Zeilenumbruch im Befehlsargument</translation>
    </message>
    <message>
        <source>426 Not connected.</source>
        <translation>426 Nicht verbunden.</translation>
    </message>
    <message>
        <source>550 Cannot open local file </source>
        <translation>550 Lokale Datei kann nicht geöffnet werden: </translation>
    </message>
    <message>
        <source>552 The listing is larger than 512 MiB; reading it stopped.</source>
        <translation>552 Die Auflistung ist größer als 512 MiB; das Lesen wurde angehalten.</translation>
    </message>
    <message>
        <source>501 Invalid port: </source>
        <translation>501 Ungültiger Port: </translation>
    </message>
    <message>
        <source>550 Unreadable reply: </source>
        <translation>550 Unlesbare Antwort: </translation>
    </message>
    <message>
        <source>552 The server sent more than twice the %1 bytes it announced; the download stopped.</source>
        <translation>552 Der Server hat mehr als das Doppelte der angekündigten %1 Bytes gesendet; das Herunterladen wurde angehalten.</translation>
    </message>
    <message>
        <source>425 Cannot read the passive port: </source>
        <translation>425 Der passive Port kann nicht gelesen werden: </translation>
    </message>
    <message>
        <source>425 Cannot read the passive address: </source>
        <translation>425 Die passive Adresse kann nicht gelesen werden: </translation>
    </message>
    <message>
        <source>! Passive reply names %1; connecting to %2 instead</source>
        <translation>! Die PASV-Antwort nennt %1; stattdessen wird mit %2 verbunden</translation>
    </message>
    <message>
        <source>425 Cannot open data connection: </source>
        <translation>425 Datenverbindung kann nicht geöffnet werden: </translation>
    </message>
    <message>
        <source>426 Upload cancelled.</source>
        <translation>426 Hochladen abgebrochen.</translation>
    </message>
    <message>
        <source>426 Connection closed by the server.</source>
        <translation>426 Verbindung vom Server geschlossen.</translation>
    </message>
    <message>
        <source>426 Cannot connect to %1: %2</source>
        <translation>426 Verbindung mit %1 nicht möglich: %2</translation>
    </message>
    <message>
        <source>426 Connection lost: </source>
        <translation>426 Verbindung verloren: </translation>
    </message>
    <message>
        <source>! Abort requested</source>
        <translation>! Abbruch angefordert</translation>
    </message>
    <message>
        <source>426 Transfer aborted.</source>
        <translation>426 Übertragung abgebrochen.</translation>
    </message>
    <message>
        <source>426 Timeout</source>
        <translation>426 Zeitüberschreitung</translation>
    </message>
    <message>
        <source>552 The local disk is full; the download stopped.</source>
        <translation>552 Der lokale Datenträger ist voll; das Herunterladen wurde angehalten.</translation>
    </message>
    <message>
        <source>426 The download has %1 bytes, the server&apos;s file %2; the local file was not replaced.</source>
        <translation>426 Die heruntergeladene Datei hat %1 Bytes, die des Servers %2; die lokale Datei wurde nicht ersetzt.</translation>
    </message>
    <message>
        <source>550 Cannot replace local file %1: %2</source>
        <translation>550 Lokale Datei %1 kann nicht ersetzt werden: %2</translation>
    </message>
    <message>
        <source>! Cannot set the time of %1: %2</source>
        <translation>! Die Zeit von %1 kann nicht gesetzt werden: %2</translation>
    </message>
    <message>
        <source>! No active data connection within %1 seconds; this transfer and the rest of the session use passive mode.</source>
        <translation>! Keine aktive Datenverbindung innerhalb von %1 Sekunden; diese Übertragung und der Rest der Sitzung verwenden den passiven Modus.</translation>
    </message>
    <message>
        <source>! Active mode failed (%1); this transfer and the rest of the session use passive mode.</source>
        <translation>! Aktiver Modus fehlgeschlagen (%1); diese Übertragung und der Rest der Sitzung verwenden den passiven Modus.</translation>
    </message>
    <message>
        <source>425 No data connection.</source>
        <translation>425 Keine Datenverbindung.</translation>
    </message>
    <message>
        <source>534 The server refused AUTH TLS; the site requires TLS, so the connection was closed before the login.</source>
        <translation>534 Der Server hat AUTH TLS abgelehnt; das Serverprofil verlangt TLS, daher wurde die Verbindung vor der Anmeldung geschlossen.</translation>
    </message>
    <message>
        <source>! The server does not offer TLS: going on without encryption</source>
        <translation>! Der Server bietet kein TLS an: weiter ohne Verschlüsselung</translation>
    </message>
    <message>
        <source>! TLS session: %1, %2</source>
        <translation>! TLS-Sitzung: %1, %2</translation>
    </message>
    <message>
        <source>426 Certificate refused: </source>
        <translation>426 Zertifikat abgelehnt: </translation>
    </message>
    <message>
        <source>426 TLS handshake failed: </source>
        <translation>426 TLS-Handshake fehlgeschlagen: </translation>
    </message>
    <message>
        <source>! %1 bytes sent in %2 seconds</source>
        <translation>! %1 Bytes in %2 Sekunden gesendet</translation>
    </message>
    <message>
        <source>! %1 bytes received in %2 seconds</source>
        <translation>! %1 Bytes in %2 Sekunden empfangen</translation>
    </message>
    <message>
        <source> (%1 Bytes/sec)</source>
        <translation> (%1 Bytes/s)</translation>
    </message>
</context>
<context>
    <name>THostKeyDialog</name>
    <message>
        <source>Unknown host key</source>
        <translation>Unbekannter Hostschlüssel</translation>
    </message>
    <message>
        <source>This is the first connection to %1: the program does not know its host key yet, so it cannot tell whether it is talking to the real server. Compare the fingerprint below with the one the server&apos;s administrator gives you (ssh-keygen -l -f on the server&apos;s key). If they differ, cancel: someone may be in between.</source>
        <translation>Dies ist die erste Verbindung zu %1: Das Programm kennt seinen Hostschlüssel noch nicht und kann daher nicht sagen, ob es mit dem echten Server spricht. Vergleichen Sie den Fingerabdruck unten mit dem, den Ihnen der Administrator des Servers nennt (ssh-keygen -l -f auf dem Schlüssel des Servers). Weichen sie ab, brechen Sie ab: Jemand könnte dazwischen sitzen.</translation>
    </message>
    <message>
        <source>Explanation</source>
        <translation>Erklärung</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Key type</source>
        <translation>Schlüsseltyp</translation>
    </message>
    <message>
        <source>SHA-256 fingerprint</source>
        <translation>SHA-256-Fingerabdruck</translation>
    </message>
    <message>
        <source>Server:</source>
        <translation>Server:</translation>
    </message>
    <message>
        <source>Key type:</source>
        <translation>Schlüsseltyp:</translation>
    </message>
    <message>
        <source>Fingerprint:</source>
        <translation>Fingerabdruck:</translation>
    </message>
    <message>
        <source>Trust &amp;once</source>
        <translation>&amp;Einmal vertrauen</translation>
    </message>
    <message>
        <source>Trust once</source>
        <translation>Einmal vertrauen</translation>
    </message>
    <message>
        <source>Connect now; the next connection asks again.</source>
        <translation>Jetzt verbinden; die nächste Verbindung fragt erneut.</translation>
    </message>
    <message>
        <source>&amp;Always trust</source>
        <translation>&amp;Immer vertrauen</translation>
    </message>
    <message>
        <source>Always trust</source>
        <translation>Immer vertrauen</translation>
    </message>
    <message>
        <source>Connect and keep the key in the program&apos;s own known hosts.</source>
        <translation>Verbinden und den Schlüssel in den eigenen bekannten Hosts des Programms behalten.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TImageZoom</name>
    <message>
        <source>Cannot load picture &quot;%1&quot;. %2</source>
        <translation>Das Bild „%1“ kann nicht geladen werden. %2</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
</context>
<context>
    <name>TLocalExplorer</name>
    <message>
        <source>Local folders</source>
        <translation>Lokale Ordner</translation>
    </message>
    <message>
        <source>Local files</source>
        <translation>Lokale Dateien</translation>
    </message>
    <message>
        <source>&amp;Folder</source>
        <translation>&amp;Ordner</translation>
    </message>
    <message>
        <source>&amp;Text file</source>
        <translation>&amp;Textdatei</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>Local folder menu</source>
        <translation>Menü des lokalen Ordners</translation>
    </message>
    <message>
        <source>Local item menu</source>
        <translation>Menü des lokalen Objekts</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>Folder tree menu</source>
        <translation>Menü des Ordnerbaums</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Move &quot;%1&quot; to the trash ?</source>
        <translation>„%1“ in den Papierkorb verschieben?</translation>
    </message>
    <message>
        <source>Move the %1 selected items to the trash ?</source>
        <translation>Die %1 ausgewählten Objekte in den Papierkorb verschieben?</translation>
    </message>
    <message>
        <source>These items could not be moved to the trash:</source>
        <translation>Diese Objekte konnten nicht in den Papierkorb verschoben werden:</translation>
    </message>
    <message>
        <source>Some items could not be moved:</source>
        <translation>Einige Objekte konnten nicht verschoben werden:</translation>
    </message>
    <message>
        <source>Some items could not be copied:</source>
        <translation>Einige Objekte konnten nicht kopiert werden:</translation>
    </message>
    <message>
        <source>Download selected item(s) to </source>
        <translation>Ausgewählte Objekte herunterladen nach </translation>
    </message>
    <message>
        <source>New Textfile.txt</source>
        <translation>Neue Textdatei.txt</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Loading Options dialog...</source>
        <translation>Einstellungsdialog wird geladen ...</translation>
    </message>
    <message>
        <source>Loading SiteManager...</source>
        <translation>Serververwaltung wird geladen ...</translation>
    </message>
    <message>
        <source>FTP directory</source>
        <translation>FTP-Verzeichnis</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>Dokumente</translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>Explorer</translation>
    </message>
    <message>
        <source>Update check failed: %1</source>
        <translation>Suche nach Aktualisierungen fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Not opened as a document: </source>
        <translation>Nicht als Dokument geöffnet: </translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Connect to a server first; then the folder shown in the remote list can be compared with a local one.</source>
        <translation>Verbinden Sie sich zuerst mit einem Server; dann kann der Ordner der Serverliste mit einem lokalen verglichen werden.</translation>
    </message>
</context>
<context>
    <name>TMyTab</name>
    <message>
        <source> - the server does not have the latest version</source>
        <translation> – der Server hat nicht die neueste Fassung</translation>
    </message>
    <message>
        <source>Document text</source>
        <translation>Dokumenttext</translation>
    </message>
    <message>
        <source>%1 has been modified.
Do you want to reload this file?</source>
        <translation>%1 wurde geändert.
Möchten Sie diese Datei neu laden?</translation>
    </message>
</context>
<context>
    <name>TOptionDlg</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value.</source>
        <translation>„%1“ ist keine gültige ganze Zahl.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid port number (0 to 65535).</source>
        <translation>„%1“ ist keine gültige Portnummer (0 bis 65535).</translation>
    </message>
    <message>
        <source>Harbelune Options</source>
        <translation>Harbelune-Einstellungen</translation>
    </message>
    <message>
        <source>Option pages</source>
        <translation>Einstellungsseiten</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>Syntax highlighting</source>
        <translation>Syntaxhervorhebung</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>General Options</source>
        <translation>Allgemeine Einstellungen</translation>
    </message>
    <message>
        <source>Put in tray when minimized</source>
        <translation>Beim Minimieren im Benachrichtigungsbereich ablegen</translation>
    </message>
    <message>
        <source>Hide the task bar icon and show a tray icon when Harbelune is minimzed.</source>
        <translation>Blendet beim Minimieren von Harbelune den Eintrag in der Taskleiste aus und zeigt ein Symbol im Benachrichtigungsbereich.</translation>
    </message>
    <message>
        <source>Batch download</source>
        <translation>Stapelweise herunterladen</translation>
    </message>
    <message>
        <source>Downloads multiple files into the same local folder.</source>
        <translation>Lädt mehrere Dateien in denselben lokalen Ordner herunter.</translation>
    </message>
    <message>
        <source>Show SiteManager at startup</source>
        <translation>Serververwaltung beim Start anzeigen</translation>
    </message>
    <message>
        <source>Check this box, to active the HTML image link insertion</source>
        <translation>Kreuzen Sie dieses Feld an, um das Einfügen von HTML-Bildverweisen einzuschalten</translation>
    </message>
    <message>
        <source>      HTML image link insertion</source>
        <translation>      Einfügen von HTML-Bildverweisen</translation>
    </message>
    <message>
        <source>Image file extensions</source>
        <translation>Dateiendungen für Bilder</translation>
    </message>
    <message>
        <source>JPG</source>
        <translation>JPG</translation>
    </message>
    <message>
        <source>Opening image files with these extensions, will create a HTML image tag in the current document.</source>
        <translation>Das Öffnen von Bilddateien mit diesen Endungen fügt ein HTML-Bild-Tag in das aktuelle Dokument ein.</translation>
    </message>
    <message>
        <source>Binary files</source>
        <translation>Binärdateien</translation>
    </message>
    <message>
        <source>Enter all file extension Harbelune should handle as binariy files.</source>
        <translation>Geben Sie alle Dateiendungen ein, die Harbelune als Binärdateien behandeln soll.</translation>
    </message>
    <message>
        <source>Text files (ASCII to Windows servers)</source>
        <translation>Textdateien (ASCII zu Windows-Servern)</translation>
    </message>
    <message>
        <source>Text files</source>
        <translation>Textdateien</translation>
    </message>
    <message>
        <source>In the Auto transfer mode, files with these extensions go as ASCII transfers to Windows servers. Everything else, and every file on a UNIX server, goes binary, so no line end is changed.</source>
        <translation>In der automatischen Übertragungsart gehen Dateien mit diesen Endungen als ASCII zu Windows-Servern. Alles andere, und jede Datei auf einem UNIX-Server, geht binär, sodass kein Zeilenende verändert wird.</translation>
    </message>
    <message>
        <source> FTP Options</source>
        <translation> FTP-Einstellungen</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Idle Time in seconds</source>
        <translation>Leerlaufzeit in Sekunden</translation>
    </message>
    <message>
        <source>Time out in seconds</source>
        <translation>Zeitlimit in Sekunden</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Idle Time:</source>
        <translation>Leerlaufzeit:</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Time out:</source>
        <translation>Zeitlimit:</translation>
    </message>
    <message>
        <source>passive mode</source>
        <translation>Passiver Modus</translation>
    </message>
    <message>
        <source>Open the data connections from here, which works through most firewalls and routers. Unticked, the server opens them, and a session where that fails switches to passive mode by itself.</source>
        <translation>Öffnet die Datenverbindungen von hier aus, was durch die meisten Firewalls und Router funktioniert. Ohne Haken öffnet sie der Server, und eine Sitzung, in der das scheitert, wechselt von selbst in den passiven Modus.</translation>
    </message>
    <message>
        <source>Proxy Options</source>
        <translation>Proxy-Einstellungen</translation>
    </message>
    <message>
        <source>      Proxy Options</source>
        <translation>      Proxy-Einstellungen</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>Proxy Port</source>
        <translation>Proxy-Port</translation>
    </message>
    <message>
        <source>Proxy: </source>
        <translation>Proxy: </translation>
    </message>
    <message>
        <source>Proxy Port: </source>
        <translation>Proxy-Port: </translation>
    </message>
    <message>
        <source>Delete FTP server history</source>
        <translation>FTP-Serververlauf löschen</translation>
    </message>
    <message>
        <source>use syntax highlighting</source>
        <translation>Syntaxhervorhebung verwenden</translation>
    </message>
    <message>
        <source>Syntax highlighting file extensions</source>
        <translation>Dateiendungen für die Syntaxhervorhebung</translation>
    </message>
    <message>
        <source>HTML</source>
        <translation>HTML</translation>
    </message>
    <message>
        <source>PHP</source>
        <translation>PHP</translation>
    </message>
    <message>
        <source>HTML:</source>
        <translation>HTML:</translation>
    </message>
    <message>
        <source>PHP:</source>
        <translation>PHP:</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the FTP server history ?</source>
        <translation>Möchten Sie den FTP-Serververlauf wirklich löschen?</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid time-out (1 to 2147483 seconds).</source>
        <translation>„%1“ ist kein gültiges Zeitlimit (1 bis 2147483 Sekunden).</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>system default</source>
        <translation>Systemvorgabe</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>(applied at the next start)</source>
        <translation>(gilt ab dem nächsten Start)</translation>
    </message>
    <message>
        <source>Watch open documents for changes on the server</source>
        <translation>Geöffnete Dokumente auf Änderungen auf dem Server überwachen</translation>
    </message>
    <message>
        <source>While the connection is idle, asks the server every 30 seconds whether another program changed an open document.</source>
        <translation>Fragt den Server alle 30 Sekunden, während die Verbindung ruht, ob ein anderes Programm ein geöffnetes Dokument geändert hat.</translation>
    </message>
    <message>
        <source>Parallel transfers</source>
        <translation>Parallele Übertragungen</translation>
    </message>
    <message>
        <source>How many connections of their own the transfer queue and folder transfers use at once. Opening and saving documents keeps the window&apos;s connection and never waits for them.</source>
        <translation>Wie viele eigene Verbindungen die Übertragungswarteschlange und Ordnerübertragungen gleichzeitig nutzen. Öffnen und Speichern von Dokumenten behält die Verbindung des Fensters und wartet nie auf sie.</translation>
    </message>
    <message>
        <source>Parallel transfers:</source>
        <translation>Parallele Übertragungen:</translation>
    </message>
</context>
<context>
    <name>TOverwriteDialog</name>
    <message>
        <source>no exact time</source>
        <translation>keine genaue Zeit</translation>
    </message>
    <message>
        <source>The file being transferred is newer.</source>
        <translation>Die übertragene Datei ist neuer.</translation>
    </message>
    <message>
        <source>The file being transferred is OLDER than the one it would replace.</source>
        <translation>Die übertragene Datei ist ÄLTER als die, die sie ersetzen würde.</translation>
    </message>
    <message>
        <source>Both files have the same time but not the same size.</source>
        <translation>Beide Dateien haben dieselbe Zeit, aber nicht dieselbe Größe.</translation>
    </message>
    <message>
        <source>The server gives no exact time for this file, so which one is newer cannot be told.</source>
        <translation>Der Server nennt für diese Datei keine genaue Zeit, daher lässt sich nicht sagen, welche neuer ist.</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>Datei vorhanden</translation>
    </message>
    <message>
        <source>On the server: %1</source>
        <translation>Auf dem Server: %1</translation>
    </message>
    <message>
        <source>On this computer: %1</source>
        <translation>Auf diesem Computer: %1</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Replace it?</source>
        <translation>„%1“ ist bereits vorhanden. Ersetzen?</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Vergleich</translation>
    </message>
    <message>
        <source>File being transferred</source>
        <translation>Übertragene Datei</translation>
    </message>
    <message>
        <source>File it would replace</source>
        <translation>Datei, die ersetzt würde</translation>
    </message>
    <message>
        <source>for the rest of this transfer</source>
        <translation>für den Rest dieser Übertragung</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>Übers&amp;chreiben</translation>
    </message>
    <message>
        <source>Overwrite if &amp;newer</source>
        <translation>Überschreiben, wenn &amp;neuer</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>Ü&amp;berspringen</translation>
    </message>
    <message>
        <source>&amp;Keep both</source>
        <translation>Beide be&amp;halten</translation>
    </message>
    <message>
        <source>Overwrite if newer</source>
        <translation>Überschreiben, wenn neuer</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>Beide behalten</translation>
    </message>
</context>
<context>
    <name>TPlainLoginDialog</name>
    <message>
        <source>%1 offers no encryption. Send the password in the clear?</source>
        <translation>%1 bietet keine Verschlüsselung. Das Passwort im Klartext senden?</translation>
    </message>
    <message>
        <source>Anyone on the way can read it, and every file of the session.</source>
        <translation>Jeder auf dem Weg kann es lesen, ebenso jede Datei der Sitzung.</translation>
    </message>
    <message>
        <source>Always allow for this server</source>
        <translation>Für diesen Server immer erlauben</translation>
    </message>
</context>
<context>
    <name>TPropDlg</name>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Properties pages</source>
        <translation>Eigenschaftsseiten</translation>
    </message>
    <message>
        <source>File Information:</source>
        <translation>Dateiinformationen:</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Eigentümer</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>Name: </translation>
    </message>
    <message>
        <source>Size: </source>
        <translation>Größe: </translation>
    </message>
    <message>
        <source>Date: </source>
        <translation>Datum: </translation>
    </message>
    <message>
        <source>Owner:</source>
        <translation>Eigentümer:</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Gruppe:</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Permission digits</source>
        <translation>Zugriffsrechte als Ziffern</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>World</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Privileges</source>
        <translation>Zugriffsrechte</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Remote file</source>
        <translation>Datei auf dem Server</translation>
    </message>
    <message>
        <source>Remote directory</source>
        <translation>Verzeichnis auf dem Server</translation>
    </message>
    <message>
        <source>Remote symbolic link</source>
        <translation>Symbolische Verknüpfung auf dem Server</translation>
    </message>
</context>
<context>
    <name>TReplaceDialog</name>
    <message>
        <source>Find what</source>
        <translation>Suchen nach</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>Ersetzen durch</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>&amp;Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Match &amp;whole word only</source>
        <translation>Nur &amp;ganze Wörter</translation>
    </message>
    <message>
        <source>Match whole word only</source>
        <translation>Nur ganze Wörter</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>Weitersuchen</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>&amp;Alle ersetzen</translation>
    </message>
    <message>
        <source>Replace All</source>
        <translation>Alle ersetzen</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>&amp;Suchen nach:</translation>
    </message>
    <message>
        <source>Re&amp;place with:</source>
        <translation>Ersetzen &amp;durch:</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TServerLog</name>
    <message>
        <source>FTP log</source>
        <translation>FTP-Protokoll</translation>
    </message>
    <message>
        <source>&amp;Copy Log to Clipboard</source>
        <translation>Protokoll in die Zwischenablage &amp;kopieren</translation>
    </message>
    <message>
        <source>Clear Log</source>
        <translation>Protokoll leeren</translation>
    </message>
    <message>
        <source>Harbelune log file - %1</source>
        <translation>Harbelune-Protokolldatei – %1</translation>
    </message>
</context>
<context>
    <name>TSftpInteractiveDialog</name>
    <message>
        <source>Login to %1</source>
        <translation>Anmeldung bei %1</translation>
    </message>
    <message>
        <source>Answer %1</source>
        <translation>Antwort %1</translation>
    </message>
</context>
<context>
    <name>TSftpPassphraseDialog</name>
    <message>
        <source>Key passphrase</source>
        <translation>Passphrase des Schlüssels</translation>
    </message>
    <message>
        <source>Passphrase for the key %1:</source>
        <translation>Passphrase für den Schlüssel %1:</translation>
    </message>
    <message>
        <source>Passphrase</source>
        <translation>Passphrase</translation>
    </message>
</context>
<context>
    <name>TSftpPasswordDialog</name>
    <message>
        <source>SFTP password</source>
        <translation>SFTP-Passwort</translation>
    </message>
    <message>
        <source>Password for %1:</source>
        <translation>Passwort für %1:</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>&amp;Save password</source>
        <translation>Passwort &amp;speichern</translation>
    </message>
    <message>
        <source>Save password</source>
        <translation>Passwort speichern</translation>
    </message>
    <message>
        <source>Kept in the system keyring with the site&apos;s profile.</source>
        <translation>Wird mit dem Profil der Site im Schlüsselbund des Systems aufbewahrt.</translation>
    </message>
</context>
<context>
    <name>TSiteManager</name>
    <message>
        <source>Site commands</source>
        <translation>Serverbefehle</translation>
    </message>
    <message>
        <source>New site</source>
        <translation>Neuer Server</translation>
    </message>
    <message>
        <source>Save the site</source>
        <translation>Den Server speichern</translation>
    </message>
    <message>
        <source>Sites</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Site name</source>
        <translation>Servername</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Remote dir</source>
        <translation>Serververzeichnis</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>Verschlüsselung</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>default</source>
        <translation>Vorgabe</translation>
    </message>
    <message>
        <source>Leave empty for the port of the options.</source>
        <translation>Leer lassen für den Port aus den Einstellungen.</translation>
    </message>
    <message>
        <source>Data connection</source>
        <translation>Datenverbindung</translation>
    </message>
    <message>
        <source>passive</source>
        <translation>passiv</translation>
    </message>
    <message>
        <source>active</source>
        <translation>aktiv</translation>
    </message>
    <message>
        <source>default: as the options&apos; &quot;passive mode&quot; box says.</source>
        <translation>Vorgabe: wie das Feld „Passiver Modus“ der Einstellungen sagt.</translation>
    </message>
    <message>
        <source>Local dir</source>
        <translation>Lokales Verzeichnis</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Data connection:</source>
        <translation>Datenverbindung:</translation>
    </message>
    <message>
        <source>Please enter a port from 1 to 65535, or leave the port empty !</source>
        <translation>Bitte geben Sie einen Port von 1 bis 65535 ein oder lassen Sie den Port leer!</translation>
    </message>
    <message>
        <source>SiteManager</source>
        <translation>Serververwaltung</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete the selected item</source>
        <translation>Den ausgewählten Eintrag löschen</translation>
    </message>
    <message>
        <source>Save &amp;Password</source>
        <translation>&amp;Passwort speichern</translation>
    </message>
    <message>
        <source>&amp;Anonymous</source>
        <translation>&amp;Anonym</translation>
    </message>
    <message>
        <source>&amp;Create local backup</source>
        <translation>Lokale &amp;Sicherung anlegen</translation>
    </message>
    <message>
        <source>Use &amp;LIST only</source>
        <translation>Nur &amp;LIST verwenden</translation>
    </message>
    <message>
        <source>Upload through a &amp;temporary name</source>
        <translation>Über einen &amp;temporären Namen hochladen</translation>
    </message>
    <message>
        <source>Explicit TLS (required)</source>
        <translation>Explizites TLS (verlangt)</translation>
    </message>
    <message>
        <source>Implicit TLS</source>
        <translation>Implizites TLS</translation>
    </message>
    <message>
        <source>Explicit TLS if the server offers it</source>
        <translation>Explizites TLS, wenn der Server es anbietet</translation>
    </message>
    <message>
        <source>None (insecure)</source>
        <translation>Keine (unsicher)</translation>
    </message>
    <message>
        <source>Remote dir:</source>
        <translation>Serververzeichnis:</translation>
    </message>
    <message>
        <source>Local dir:</source>
        <translation>Lokales Verzeichnis:</translation>
    </message>
    <message>
        <source>Please enter a site name !</source>
        <translation>Bitte geben Sie einen Servernamen ein!</translation>
    </message>
    <message>
        <source>Please enter a host name !</source>
        <translation>Bitte geben Sie einen Hostnamen ein!</translation>
    </message>
    <message>
        <source>Please enter a user name</source>
        <translation>Bitte geben Sie einen Benutzernamen ein</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Host:</source>
        <translation>Host:</translation>
    </message>
    <message>
        <source>Encryption:</source>
        <translation>Verschlüsselung:</translation>
    </message>
    <message>
        <source>User:</source>
        <translation>Benutzer:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>SFTP</source>
        <translation>SFTP</translation>
    </message>
    <message>
        <source>SFTP: files over SSH, with the server&apos;s host key and your SSH keys.</source>
        <translation>SFTP: Dateien über SSH, mit dem Hostschlüssel des Servers und Ihren SSH-Schlüsseln.</translation>
    </message>
    <message>
        <source>Protocol:</source>
        <translation>Protokoll:</translation>
    </message>
    <message>
        <source>Leave empty for port 22.</source>
        <translation>Leer lassen für Port 22.</translation>
    </message>
</context>
<context>
    <name>TSplashForm</name>
    <message>
        <source>Loading application...</source>
        <translation>Anwendung wird geladen ...</translation>
    </message>
</context>
<context>
    <name>TStatusBar</name>
    <message>
        <source>Status bar</source>
        <translation>Statusleiste</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Caret position</source>
        <translation>Cursorposition</translation>
    </message>
    <message>
        <source>Status message</source>
        <translation>Statusmeldung</translation>
    </message>
    <message>
        <source>Transfer progress</source>
        <translation>Übertragungsfortschritt</translation>
    </message>
    <message>
        <source>Transfer amount</source>
        <translation>Übertragene Menge</translation>
    </message>
    <message>
        <source>Transfer rate</source>
        <translation>Übertragungsrate</translation>
    </message>
    <message>
        <source>Queue progress</source>
        <translation>Fortschritt der Warteschlange</translation>
    </message>
    <message>
        <source>Document format</source>
        <translation>Dokumentformat</translation>
    </message>
    <message>
        <source>Encrypted connection</source>
        <translation>Verschlüsselte Verbindung</translation>
    </message>
    <message>
        <source>Unencrypted connection</source>
        <translation>Unverschlüsselte Verbindung</translation>
    </message>
    <message>
        <source>The connection to the server is encrypted with TLS</source>
        <translation>Die Verbindung zum Server ist mit TLS verschlüsselt</translation>
    </message>
    <message>
        <source>The password and every file go to the server unencrypted</source>
        <translation>Das Passwort und jede Datei gehen unverschlüsselt zum Server</translation>
    </message>
</context>
<context>
    <name>TSyncDialog</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Local size</source>
        <translation>Größe lokal</translation>
    </message>
    <message>
        <source>Local time</source>
        <translation>Zeit lokal</translation>
    </message>
    <message>
        <source>Server size</source>
        <translation>Größe Server</translation>
    </message>
    <message>
        <source>Server time</source>
        <translation>Zeit Server</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Compare and Synchronise</source>
        <translation>Vergleichen und abgleichen</translation>
    </message>
    <message>
        <source>Local folder</source>
        <translation>Lokaler Ordner</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen ...</translation>
    </message>
    <message>
        <source>Browse for the local folder</source>
        <translation>Den lokalen Ordner suchen</translation>
    </message>
    <message>
        <source>Folder on the server</source>
        <translation>Ordner auf dem Server</translation>
    </message>
    <message>
        <source>&amp;Compare</source>
        <translation>&amp;Vergleichen</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Vergleichen</translation>
    </message>
    <message>
        <source>&amp;Local folder:</source>
        <translation>&amp;Lokaler Ordner:</translation>
    </message>
    <message>
        <source>&amp;Server folder:</source>
        <translation>&amp;Server-Ordner:</translation>
    </message>
    <message>
        <source>Compared entries</source>
        <translation>Verglichene Einträge</translation>
    </message>
    <message>
        <source>&amp;Hide entries that are the same</source>
        <translation>Gleiche Einträge aus&amp;blenden</translation>
    </message>
    <message>
        <source>Hide entries that are the same</source>
        <translation>Gleiche Einträge ausblenden</translation>
    </message>
    <message>
        <source>How exact the times are</source>
        <translation>Wie genau die Zeiten sind</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Upload: bring the server up to date</source>
        <translation>Hochladen: den Server auf den neuesten Stand bringen</translation>
    </message>
    <message>
        <source>Download: bring the local folder up to date</source>
        <translation>Herunterladen: den lokalen Ordner auf den neuesten Stand bringen</translation>
    </message>
    <message>
        <source>Both ways: the newer copy wins</source>
        <translation>In beide Richtungen: die neuere Kopie gewinnt</translation>
    </message>
    <message>
        <source>&amp;Direction:</source>
        <translation>&amp;Richtung:</translation>
    </message>
    <message>
        <source>&amp;Mirror: delete what the other side does not have</source>
        <translation>Spie&amp;geln: löschen, was die andere Seite nicht hat</translation>
    </message>
    <message>
        <source>Mirror mode, deletes entries</source>
        <translation>Spiegeln, löscht Einträge</translation>
    </message>
    <message>
        <source>Actions to run</source>
        <translation>Auszuführende Aktionen</translation>
    </message>
    <message>
        <source>S&amp;ynchronise</source>
        <translation>Abgl&amp;eichen</translation>
    </message>
    <message>
        <source>Synchronise</source>
        <translation>Abgleichen</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Failed actions</source>
        <translation>Fehlgeschlagene Aktionen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Actions:</source>
        <translation>A&amp;ktionen:</translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) read on the server, </source>
        <translation>
            <numerusform>%n Ordner auf dem Server gelesen, </numerusform>
            <numerusform>%n Ordner auf dem Server gelesen, </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries</source>
        <translation>
            <numerusform>%n Eintrag</numerusform>
            <numerusform>%n Einträge</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 %2: %3</source>
        <translation>%1 %2: %3</translation>
    </message>
    <message>
        <source>Local folder to compare</source>
        <translation>Zu vergleichender lokaler Ordner</translation>
    </message>
    <message>
        <source>Comparing...</source>
        <translation>Vergleiche ...</translation>
    </message>
    <message>
        <source>The compare failed: %1</source>
        <translation>Der Vergleich ist fehlgeschlagen: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n entries compared, </source>
        <translation>
            <numerusform>%n Eintrag verglichen, </numerusform>
            <numerusform>%n Einträge verglichen, </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not the same.</source>
        <translation>
            <numerusform>%n nicht gleich.</numerusform>
            <numerusform>%n nicht gleich.</numerusform>
        </translation>
    </message>
    <message>
        <source>Not read: %1</source>
        <translation>Nicht gelesen: %1</translation>
    </message>
    <message>
        <source>The server&apos;s times are only approximate: it lists them to the minute.</source>
        <translation>Die Zeiten des Servers sind nur ungefähr: Er listet sie auf die Minute genau.</translation>
    </message>
    <message>
        <source>The server&apos;s times are only approximate: it lists them to the minute and its time zone is not known; equal to the minute counts as the same.</source>
        <translation>Die Zeiten des Servers sind nur ungefähr: Er listet sie auf die Minute genau, und seine Zeitzone ist nicht bekannt; gleich auf die Minute gilt als gleich.</translation>
    </message>
    <message numerus="yes">
        <source>Aborted; %n action(s) failed.</source>
        <translation>
            <numerusform>Abgebrochen; %n Aktion fehlgeschlagen.</numerusform>
            <numerusform>Abgebrochen; %n Aktionen fehlgeschlagen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Done; %n action(s) failed.</source>
        <translation>
            <numerusform>Fertig; %n Aktion fehlgeschlagen.</numerusform>
            <numerusform>Fertig; %n Aktionen fehlgeschlagen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Fertig.</translation>
    </message>
</context>
<context>
    <name>TSyntaxMemo</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not %2 text.</source>
        <translation>„%1“ ist kein %2-Text.</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht angelegt werden. %2</translation>
    </message>
    <message>
        <source>Search string &quot;%1&quot; not found.</source>
        <translation>Suchtext „%1“ nicht gefunden.</translation>
    </message>
</context>
<context>
    <name>TTransferQueueView</name>
    <message>
        <source>Transfer queue</source>
        <translation>Übertragungswarteschlange</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Wartend</translation>
    </message>
    <message>
        <source>Failed: </source>
        <translation>Fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>TUnsentDialog</name>
    <message>
        <source>Documents not on their server</source>
        <translation>Dokumente, die nicht auf ihrem Server sind</translation>
    </message>
    <message>
        <source>These documents were changed, but their newest text did not reach the server before the program ended:</source>
        <translation>Diese Dokumente wurden geändert, aber ihr neuester Text hat den Server nicht erreicht, bevor das Programm beendet wurde:</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Retry upload</source>
        <translation>&amp;Erneut hochladen</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation>&amp;Später</translation>
    </message>
    <message>
        <source>  (upload failed, </source>
        <translation>  (Hochladen fehlgeschlagen, </translation>
    </message>
    <message>
        <source>  (unsaved typing, </source>
        <translation>  (ungespeicherte Eingaben, </translation>
    </message>
</context>
<context>
    <name>TWebUpdate</name>
    <message>
        <source>Not an http or https address: %1</source>
        <translation>Keine http- oder https-Adresse: %1</translation>
    </message>
    <message>
        <source>No answer from %1 within %2 s</source>
        <translation>Keine Antwort von %1 innerhalb von %2 s</translation>
    </message>
    <message>
        <source>The answer from %1 is larger than %2 bytes</source>
        <translation>Die Antwort von %1 ist größer als %2 Bytes</translation>
    </message>
    <message>
        <source>HTTP status %1 from %2</source>
        <translation>HTTP-Status %1 von %2</translation>
    </message>
</context>
<context>
    <name>TextHelpers</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
</context>
<context>
    <name>TmyDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>Überschrift</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TransferList</name>
    <message>
        <source>%1/%2 files transfered</source>
        <translation>%1/%2 Dateien übertragen</translation>
    </message>
    <message>
        <source>%1 of %2 files failed</source>
        <translation>%1 von %2 Dateien fehlgeschlagen</translation>
    </message>
    <message>
        <source>
and %1 more, listed in the transfer queue</source>
        <translation>
und %1 weitere, aufgeführt in der Übertragungswarteschlange</translation>
    </message>
</context>
<context>
    <name>TransferQueue</name>
    <message>
        <source>Could not read the listing of &quot;%1&quot;; nothing in it was queued.</source>
        <translation>Die Auflistung von „%1“ konnte nicht gelesen werden; nichts darin wurde eingereiht.</translation>
    </message>
    <message>
        <source>Not connected !</source>
        <translation>Nicht verbunden!</translation>
    </message>
    <message>
        <source>The connection is busy; try again when it is ready.</source>
        <translation>Die Verbindung ist beschäftigt; versuchen Sie es erneut, wenn sie bereit ist.</translation>
    </message>
    <message>
        <source>The transfer queue is running; drop the folders again when it has finished.</source>
        <translation>Die Übertragungswarteschlange läuft; ziehen Sie die Ordner erneut hierher, wenn sie fertig ist.</translation>
    </message>
    <message>
        <source>Could not return to &quot;%1&quot;; the folder transfer stopped.</source>
        <translation>Rückkehr nach „%1“ nicht möglich; die Ordnerübertragung wurde angehalten.</translation>
    </message>
    <message>
        <source>Not uploaded, not a remote file name: </source>
        <translation>Nicht hochgeladen, kein Dateiname für den Server: </translation>
    </message>
    <message>
        <source>Skipped, already uploaded through a link: </source>
        <translation>Übersprungen, bereits über eine Verknüpfung hochgeladen: </translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; exists already; it is used.</source>
        <translation>Der Ordner „%1“ ist bereits vorhanden; er wird verwendet.</translation>
    </message>
    <message>
        <source>Could not enter the remote folder &quot;%1&quot;; nothing of &quot;%2&quot; was queued.</source>
        <translation>Der Serverordner „%1“ konnte nicht geöffnet werden; nichts von „%2“ wurde eingereiht.</translation>
    </message>
    <message>
        <source>the server put it elsewhere: </source>
        <translation>der Server hat ihn anderswo angelegt: </translation>
    </message>
    <message>
        <source>Not uploaded, not a regular file: </source>
        <translation>Nicht hochgeladen, keine reguläre Datei: </translation>
    </message>
    <message>
        <source>Not downloaded, not a local file name: </source>
        <translation>Nicht heruntergeladen, kein lokaler Dateiname: </translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a folder; it is downloaded as a file.</source>
        <translation>„%1“ ist kein Ordner; es wird als Datei heruntergeladen.</translation>
    </message>
    <message>
        <source>Could not enter the remote folder &quot;%1&quot;; nothing in it was queued.</source>
        <translation>Der Serverordner „%1“ konnte nicht geöffnet werden; nichts darin wurde eingereiht.</translation>
    </message>
    <message>
        <source>Skipped, already downloaded through a link: </source>
        <translation>Übersprungen, bereits über eine Verknüpfung heruntergeladen: </translation>
    </message>
    <message>
        <source>Cannot create the folder </source>
        <translation>Der Ordner kann nicht angelegt werden: </translation>
    </message>
    <message>
        <source>Could not enter the remote folder &quot;%1&quot;; nothing was uploaded.</source>
        <translation>Der Serverordner „%1“ konnte nicht geöffnet werden; nichts wurde hochgeladen.</translation>
    </message>
    <message>
        <source>The server&apos;s folder is not known any more; nothing was uploaded.</source>
        <translation>Der Ordner auf dem Server ist nicht mehr bekannt; nichts wurde hochgeladen.</translation>
    </message>
    <message>
        <source>The dragged entries are no longer listed; nothing was downloaded.</source>
        <translation>Die gezogenen Einträge sind nicht mehr aufgelistet; nichts wurde heruntergeladen.</translation>
    </message>
    <message>
        <source>The server&apos;s folder is not known any more; nothing was downloaded.</source>
        <translation>Der Ordner auf dem Server ist nicht mehr bekannt; nichts wurde heruntergeladen.</translation>
    </message>
    <message>
        <source>Skipped, the same file is there already: </source>
        <translation>Übersprungen, dieselbe Datei ist bereits vorhanden: </translation>
    </message>
    <message>
        <source>Kept both; the new file is </source>
        <translation>Beide behalten; die neue Datei ist </translation>
    </message>
    <message>
        <source>Skipped, not replaced: </source>
        <translation>Übersprungen, nicht ersetzt: </translation>
    </message>
    <message>
        <source>&amp;Download</source>
        <translation>&amp;Herunterladen</translation>
    </message>
    <message>
        <source>&amp;Upload Local File</source>
        <translation>Lokale Datei hoch&amp;laden</translation>
    </message>
    <message>
        <source>Transfers left undone: </source>
        <translation>Nicht ausgeführte Übertragungen: </translation>
    </message>
    <message>
        <source>Not connected ! Transfers left undone: </source>
        <translation>Nicht verbunden! Nicht ausgeführte Übertragungen: </translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>Uploading </source>
        <translation>Hochladen: </translation>
    </message>
    <message>
        <source> to </source>
        <translation> nach </translation>
    </message>
    <message>
        <source>Downloading </source>
        <translation>Herunterladen: </translation>
    </message>
    <message>
        <source>&amp;Retry Failed Transfers</source>
        <translation>Fehlgeschlagene Übertragungen &amp;wiederholen</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Transfer the files that failed again</source>
        <translation>Die fehlgeschlagenen Dateien erneut übertragen</translation>
    </message>
    <message>
        <source>&amp;Clear Failed Transfers</source>
        <translation>Fehlgeschlagene Übertragungen &amp;entfernen</translation>
    </message>
    <message>
        <source>Remove the files that failed from the list</source>
        <translation>Die fehlgeschlagenen Dateien aus der Liste entfernen</translation>
    </message>
    <message>
        <source>the transfer failed</source>
        <translation>die Übertragung ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>the folder could not be read</source>
        <translation>der Ordner konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>The server&apos;s folder is not known any more; nothing was transferred.</source>
        <translation>Der Ordner auf dem Server ist nicht mehr bekannt; nichts wurde übertragen.</translation>
    </message>
    <message>
        <source>not sent: the server&apos;s folder was not known</source>
        <translation>nicht gesendet: Der Ordner auf dem Server war nicht bekannt</translation>
    </message>
    <message>
        <source>not sent: the connection was busy</source>
        <translation>nicht gesendet: die Verbindung war belegt</translation>
    </message>
    <message>
        <source>Aborted; the part already sent was removed: </source>
        <translation>Abgebrochen; der schon gesendete Teil wurde entfernt: </translation>
    </message>
    <message>
        <source>Aborting the transfers…</source>
        <translation>Die Übertragungen werden abgebrochen …</translation>
    </message>
    <message>
        <source>Downloading on %1</source>
        <translation>Wird über %1 heruntergeladen</translation>
    </message>
    <message>
        <source>Uploading on %1</source>
        <translation>Wird über %1 hochgeladen</translation>
    </message>
    <message>
        <source>aborted</source>
        <translation>abgebrochen</translation>
    </message>
</context>
<context>
    <name>TrayHandler</name>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über ...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
</context>
<context>
    <name>UpdateCheck</name>
    <message>
        <source>Update server not available !</source>
        <translation>Aktualisierungsserver nicht erreichbar!</translation>
    </message>
    <message>
        <source>There is a new version available.
Do you want to download it now ?</source>
        <translation>Eine neue Version ist verfügbar.
Möchten Sie sie jetzt herunterladen?</translation>
    </message>
    <message>
        <source>You are running the most recent version of Harbelune.</source>
        <translation>Sie verwenden die neueste Version von Harbelune.</translation>
    </message>
</context>
</TS>
