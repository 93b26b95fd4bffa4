#include "foldersynctest.h"
#include "sshdcontractserver.h"

// OpenSSH's sftp server: times to the second, setstat.
HB_FOLDER_SYNC_MAIN(SshdContractServer, false)
