#include "foldersynctest.h"
#include "pyftpdlibcontractserver.h"

// pyftpdlib: MLSD times to the second, MFMT.
HB_FOLDER_SYNC_MAIN(PyftpdlibContractServer, false)
