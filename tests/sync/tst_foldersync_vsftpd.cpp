#include "foldersynctest.h"
#include "vsftpdcontractserver.h"

// vsftpd: LIST times to the minute, MDTM, no MFMT.
HB_FOLDER_SYNC_MAIN(VsftpdContractServer, true)
