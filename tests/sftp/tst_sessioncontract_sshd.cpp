/*
 * Runs the shared session contract against OpenSSH's internal-sftp through SshdContractServer.
 */
#include "sessioncontract.h"
#include "sshdcontractserver.h"

HB_SESSION_CONTRACT_MAIN(SshdContractServer)
