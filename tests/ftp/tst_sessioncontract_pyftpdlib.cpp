/*
 * Runs the shared session contract against PyftpdlibContractServer through the macro.
 */
#include "pyftpdlibcontractserver.h"
#include "sessioncontract.h"

HB_SESSION_CONTRACT_MAIN(PyftpdlibContractServer)
