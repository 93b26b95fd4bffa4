/*
 * Runs the same session contract, with VsftpdContractServer as the server.
 */
#include "sessioncontract.h"
#include "vsftpdcontractserver.h"

HB_SESSION_CONTRACT_MAIN(VsftpdContractServer)
