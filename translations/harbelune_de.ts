<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: harbelune [options] [FILE | ftp://[user@]host[:port]/path/file ...]
A text editor for files on FTP servers.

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
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows this help and exits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows the version and exits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Try &quot;harbelune --help&quot; for the command line.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a local file address.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandState</name>
    <message>
        <source>Connection lost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 object(s) selected (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectPanel</name>
    <message>
        <source>Connecting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypted connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the server is encrypted with TLS</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DocumentCodec</name>
    <message>
        <source>UTF-8 with BOM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UTF-16 LE with BOM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UTF-16 BE with BOM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UTF-8 and Windows-1252</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, mixed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UTF-16 with BOM</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DocumentFileDialogs</name>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DocumentManager</name>
    <message>
        <source>&gt; Not inserted: the name &quot;%1&quot; cannot be used for a local file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot load picture &quot;%1&quot;. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt; The upload has not finished; nothing was closed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes to %1 ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server does not have the latest version of %1.
Delete the local copy %2 anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kept: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file has been modified, but can&apos;t be saved to the server - no connection.
Do you want to save it locally instead ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server does not have the latest version of %1.
Its text is kept in %2. Quit anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reopen with &amp;Encoding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reopen with Encoding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reopen the document as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has been modified.
Reopen it as %2 and lose the changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the listing does not name its target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its target names no file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its target %1 cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its target %1 is a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the permissions of its target %1 are not known</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it leads through too many links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a link, and %2: saves store straight to its name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a link to %2: saves replace that file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lose All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search &amp;Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Line number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editor &amp;Properties...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goto Line Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editor Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close &amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;ut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Editor Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the local copy %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not opened: the name &quot;%1&quot; cannot be used for a local file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the local copy of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download of %1 failed: the document was not opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt; %1 The server does not have the latest version of %2; it is kept in %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected to another server than the one %1 came from (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt; %1 The server does not have the latest version; it is kept in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to save this file on the FTP server you are currently connected to ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a valid file name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download of the server&apos;s %1 failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (server)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a link whose target is not known: stored straight to its name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No temporary file can be created beside %1 (%2): uploading directly over it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server holds %1 of the %2 bytes sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt; The server refused SITE CHMOD %1: %2 may not keep its permissions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server refused to replace %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt; The previous version of %1 is left as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot change to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server did not tell the size or time of %1: the check for changes by others was not possible.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 on the server: %2; when opened: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 changed on the server - %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was changed on the server since you opened it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On the server now: %1
Yours: %2
When you opened it: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Compare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not uploaded: the file was deleted on the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not uploaded: the file was changed on the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server tells neither size nor time of %1: the check for changes by others was not possible.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection was lost while saving %1: reconnecting to upload it once more.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection was lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: unchanged, not uploaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt; Cannot keep a copy of %1 in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading the kept copy of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is saved on this computer only.
Connect to %2 and save it on the server ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opened the kept copy of %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discarded a kept copy: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Line Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line number</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditorPropertiesDialog</name>
    <message>
        <source>Editor Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Property pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Font...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tab width:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;oreground...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Foreground colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Background...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FtpDataChannel</name>
    <message>
        <source>550 Cannot write local file: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>550 Cannot read local file: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>425 Data connection closed before it was ready.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>426 Data connection closed before the file was sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>425 TLS on the data connection failed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>425 Cannot open data connection: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>426 Data connection broken: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>425 Cannot encrypt the data connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>425 The data connection shows another certificate than the control connection.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FtpLink</name>
    <message>
        <source>The argument is not a valid ftp:// address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only ftp:// and ftps:// addresses can be opened, not &quot;%1:&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The address names no usable port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user name or password of the address holds characters that cannot be sent to a server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The path of the address holds bytes that cannot be sent to a server: line breaks, or text that is not UTF-8.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FtpLinkOpener</name>
    <message>
        <source>Not opened: %1 (one server per start).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opening %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not opened: %1 (no connection).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not opened: %1 (cannot change to %2).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FtpSession</name>
    <message>
        <source>Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP server to connect to, for example ftp.example.com</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host or host:port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>user name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Transfer Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transfer mode for manual up-/download will be choosen automatically.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A&amp;SCII</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All manual file up-/downloads will be ASCII transfers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Binary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All manual file up-/downloads will be binary transfers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;System Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;UNIX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a host name first!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a host name. Write a host name or address, optionally followed by &quot;:port&quot;; an IPv6 address with a port goes in brackets: [::1]:2121.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect to server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password for %1@%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting to: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting again to: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection lost !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server ended the session. The next command connects again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection lost ! The next command connects again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnected !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected: %1 offers no encryption, and the password was not sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file could not be written: the choice for %1 is not kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 offers no encryption: the password goes unencrypted, as allowed, and so will every file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server does not offer TLS: the password went unencrypted, and so will every file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Certificate of %1 trusted earlier: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>!!! THE CERTIFICATE OF %1 HAS CHANGED since you trusted it. Now %2, trusted was %3. Someone may be intercepting the connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new certificate of %1 is trusted from now on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new certificate of %1 is trusted for this session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The changed certificate of %1 was refused.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpCommands</name>
    <message>
        <source>Harbelune %1

A text editor for files that live on FTP servers: browse the server, edit a file in a syntax-highlighted tab, and every save sends it straight back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Harbelune</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainActions</name>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lose All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Upload Local File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Retry Failed Transfers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search &amp;Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Line number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goto Line Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Search &amp;&amp; Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search &amp; Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP &amp;Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP &amp;Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Explorer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Transfer Queue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer Queue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>De&amp;lete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M&amp;ove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chan&amp;ge Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Make Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Properties...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editor &amp;Properties...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editor Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Site&amp;Manager...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SiteManager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Documentation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for &amp;updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online &amp;Support Forum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online Support Forum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Transfer Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reopen with &amp;Encoding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;System Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Toolbars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FT&amp;P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Select the download direcory:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download the folder &quot;%1&quot; into:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemoteDirectory</name>
    <message>
        <source>Directory history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>De&amp;lete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M&amp;ove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chan&amp;ge Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Make Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Properties...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refre&amp;sh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down&amp;load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mo&amp;ve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Change Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The directory listing could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The directory listing could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A folder name must not hold line breaks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Binary files can&apos;t be edited with Harbelune.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to download the selected file(s) instead ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Busy: drop again when the running transfer has ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move selected file(s) to </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload selected items to </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The dragged entries are no longer listed; nothing was moved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder dropped onto is no longer listed; nothing was moved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The root folder &quot;/&quot; cannot be uploaded; nothing was uploaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder dropped onto is no longer listed; nothing was uploaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was moved: the name of &quot;%1&quot; is not UTF-8.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not moved: its name is not UTF-8.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A name must not contain line breaks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new name must not contain &quot;/&quot;. Use Move to put an entry into another folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new name must not be &quot;.&quot; or &quot;..&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot; ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all selected files ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no longer in the list; skipped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected folders ? All nested files and folders will be deleted !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not enter the folder &quot;%1&quot;; nothing inside it was deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not return to &quot;%1&quot;; deleting stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multi-Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The permissions of &quot;%1&quot; were not changed: its name is not UTF-8.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemoteFingerprint</name>
    <message>
        <source>no such file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>size not known</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time not known</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SiteKeyring</name>
    <message>
        <source>no answer within %1 s</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SitePasswords</name>
    <message>
        <source>No keyring answers (%1): site passwords stay scrambled in the settings file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAbortImage</name>
    <message>
        <source>Abort</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCertificateDialog</name>
    <message>
        <source>The certificate of %1 has changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WARNING: the certificate of %1 has CHANGED since you trusted it. This can mean that someone is intercepting the connection. The certificate trusted before had the fingerprint %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The certificate of %1 could not be verified. Check its fingerprint with the server&apos;s administrator before you trust it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Issuer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SHA-256 fingerprint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reasons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Issuer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valid:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SHA-256:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reasons:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trust &amp;once</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trust once</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always trust the new certificate %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Always trust this certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always trust this certificate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TConnectAnimation</name>
    <message>
        <source>Connecting animation</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDirectoryEdit</name>
    <message>
        <source>Browse for a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFindDialog</name>
    <message>
        <source>Find Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text to find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Text to find:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Case sensitive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Whole words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whole words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Regular expressions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regular expressions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forwar&amp;d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Selected text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;From cursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From cursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Entire scope</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entire scope</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search string &apos;%1&apos; not found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFtpClient</name>
    <message>
        <source>426 Operation aborted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>501 Refused: line break in command argument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>426 Not connected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>550 Cannot open local file </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>552 The listing is larger than 512 MiB; reading it stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>501 Invalid port: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>550 Unreadable reply: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>552 The server sent more than twice the %1 bytes it announced; the download stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>425 Cannot read the passive port: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>425 Cannot read the passive address: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>! Passive reply names %1; connecting to %2 instead</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>425 Cannot open data connection: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>426 Upload cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>426 Connection closed by the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>426 Cannot connect to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>426 Connection lost: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>! Abort requested</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>426 Transfer aborted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>426 Timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>552 The local disk is full; the download stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>426 The download has %1 bytes, the server&apos;s file %2; the local file was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>550 Cannot replace local file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>! Cannot set the time of %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>! No active data connection within %1 seconds; this transfer and the rest of the session use passive mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>! Active mode failed (%1); this transfer and the rest of the session use passive mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>425 No data connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>534 The server refused AUTH TLS; the site requires TLS, so the connection was closed before the login.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>! The server does not offer TLS: going on without encryption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>! TLS session: %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>426 Certificate refused: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>426 TLS handshake failed: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TImageZoom</name>
    <message>
        <source>Cannot load picture &quot;%1&quot;. %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TLocalExplorer</name>
    <message>
        <source>Local folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Text file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local folder menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local item menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder tree menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the folder </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move &quot;%1&quot; to the trash ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move the %1 selected items to the trash ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These items could not be moved to the trash:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot create the link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot create the folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>copied, but the original could not be removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it no longer exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a folder cannot go into itself</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some items could not be moved:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some items could not be copied:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download selected item(s) to </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Textfile.txt</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Loading Options dialog...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading SiteManager...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Documents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update check failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not opened as a document: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMyTab</name>
    <message>
        <source> - the server does not have the latest version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has been modified.
Do you want to reload this file?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOptionDlg</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid port number (0 to 65535).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Harbelune Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Syntax highlighting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put in tray when minimized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide the task bar icon and show a tray icon when Harbelune is minimzed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloads multiple files into the same local folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show SiteManager at startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check this box, to active the HTML image link insertion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>      HTML image link insertion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image file extensions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opening image files with these extensions, will create a HTML image tag in the current document.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Binary files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter all file extension Harbelune should handle as binariy files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text files (ASCII to Windows servers)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In the Auto transfer mode, files with these extensions go as ASCII transfers to Windows servers. Everything else, and every file on a UNIX server, goes binary, so no line end is changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> FTP Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Idle Time in seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time out in seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Idle Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time out:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>passive mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the data connections from here, which works through most firewalls and routers. Unticked, the server opens them, and a session where that fails switches to passive mode by itself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>      Proxy Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy Port: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete FTP server history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>use syntax highlighting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Syntax highlighting file extensions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PHP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PHP:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete the FTP server history ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid time-out (1 to 2147483 seconds).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>system default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(applied at the next start)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOverwriteDialog</name>
    <message>
        <source>no exact time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file being transferred is newer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file being transferred is OLDER than the one it would replace.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Both files have the same time but not the same size.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server gives no exact time for this file, so which one is newer cannot be told.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On the server: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On this computer: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File being transferred</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File it would replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>for the rest of this transfer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overwrite if &amp;newer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Keep both</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overwrite if newer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPlainLoginDialog</name>
    <message>
        <source>%1 offers no encryption. Send the password in the clear?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anyone on the way can read it, and every file of the session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always allow for this server</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPropDlg</name>
    <message>
        <source>Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Properties pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Information:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Owner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Owner:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permission digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>World</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privileges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote symbolic link</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TReplaceDialog</name>
    <message>
        <source>Find what</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match &amp;whole word only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match whole word only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;place with:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TServerLog</name>
    <message>
        <source>FTP log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy Log to Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Log</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSiteManager</name>
    <message>
        <source>Site commands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Site name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote dir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave empty for the port of the options.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>passive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>default: as the options&apos; &quot;passive mode&quot; box says.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local dir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data connection:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a port from 1 to 65535, or leave the port empty !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SiteManager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the selected item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Anonymous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Create local backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use &amp;LIST only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload through a &amp;temporary name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explicit TLS (required)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Implicit TLS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explicit TLS if the server offers it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None (insecure)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote dir:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local dir:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a site name !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a host name !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a user name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSplashForm</name>
    <message>
        <source>Loading application...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TStatusBar</name>
    <message>
        <source>Status bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caret position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Queue progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypted connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unencrypted connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the server is encrypted with TLS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password and every file go to the server unencrypted</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSyntaxMemo</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not %2 text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search string &quot;%1&quot; not found.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTransferQueueView</name>
    <message>
        <source>Transfer queue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TUnsentDialog</name>
    <message>
        <source>Documents not on their server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These documents were changed, but their newest text did not reach the server before the program ended:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Retry upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  (upload failed, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  (unsaved typing, </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TWebUpdate</name>
    <message>
        <source>Not an http or https address: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No answer from %1 within %2 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer from %1 is larger than %2 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTTP status %1 from %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TmyDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TransferList</name>
    <message>
        <source>%1/%2 files transfered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 files failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
and %1 more, listed in the transfer queue</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TransferQueue</name>
    <message>
        <source>Could not read the listing of &quot;%1&quot;; nothing in it was queued.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection is busy; try again when it is ready.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for the running transfer to end...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transfer queue is running; drop the folders again when it has finished.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not return to &quot;%1&quot;; the folder transfer stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not uploaded, not a remote file name: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped, already uploaded through a link: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; exists already; it is used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not enter the remote folder &quot;%1&quot;; nothing of &quot;%2&quot; was queued.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server put it elsewhere: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not uploaded, not a regular file: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not downloaded, not a local file name: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a folder; it is downloaded as a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not enter the remote folder &quot;%1&quot;; nothing in it was queued.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped, already downloaded through a link: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the folder </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not enter the remote folder &quot;%1&quot;; nothing was uploaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s folder is not known any more; nothing was uploaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The dragged entries are no longer listed; nothing was downloaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s folder is not known any more; nothing was downloaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped, the same file is there already: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kept both; the new file is </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped, not replaced: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Upload Local File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfers left undone: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected ! Transfers left undone: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> to </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Retry Failed Transfers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer the files that failed again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear Failed Transfers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the files that failed from the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the transfer failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the folder could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s folder is not known any more; nothing was transferred.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not sent: the server&apos;s folder was not known</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrayHandler</name>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateCheck</name>
    <message>
        <source>Update server not available !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is a new version available.
Do you want to download it now ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are running the most recent version of Harbelune.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
