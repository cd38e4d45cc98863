#pragma once
// DDE between programs of the same user, under the Win32 DDEML names and values.
//
// A server registers a service name (DdeNameService); it listens on a local socket named after
// the service (letter case ignored) in the user's private runtime folder, which only the user may
// enter; the socket itself is owner-only, and every peer's user id is checked on connection: a
// peer of another user is closed before it can send anything. Transactions reach the server's
// callback on the user-interface thread, as messages taken from the program's queue, so they
// arrive in nested message loops as well: XTYP_CONNECT (hsz1 the topic, hsz2 the service;
// nonzero accepts), XTYP_EXECUTE (the data a text; DDE_FACK when done), XTYP_POKE, XTYP_REQUEST
// (answer a data handle made with DdeCreateDataHandle, or none) and XTYP_DISCONNECT when the
// client goes.
//
// A client connects with DdeConnect and runs transactions with DdeClientTransaction; while it
// waits for the answer it handles the program's messages, so a server in the same program
// answers too. Data is bytes as given (CF_TEXT: 8-bit text with its terminator).
//
//   DWORD inst = 0;
//   DdeInitialize(&inst, callback, APPCLASS_STANDARD, 0);
//   HSZ service = DdeCreateStringHandle(inst, "QUOR", CP_WINANSI);
//   DdeNameService(inst, service, nullptr, DNS_REGISTER);
//   ...
//   DdeNameService(inst, service, nullptr, DNS_UNREGISTER);
//   DdeFreeStringHandle(inst, service);
//   DdeUninitialize(inst);
#include "platform/winshell.h"
#include "platform/winuser.h"

QUOR_DECLARE_HANDLE(HSZ);
QUOR_DECLARE_HANDLE(HCONV);
QUOR_DECLARE_HANDLE(HDDEDATA);
using PFNCALLBACK = HDDEDATA (*)(UINT type, UINT fmt, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                                 ULONG_PTR data1, ULONG_PTR data2);

constexpr int CP_WINANSI = 1004;

// Transaction types.
constexpr UINT XCLASS_BOOL = 0x1000, XCLASS_DATA = 0x2000, XCLASS_FLAGS = 0x4000,
               XCLASS_NOTIFICATION = 0x8000;
constexpr UINT XTYPF_NOBLOCK = 0x0002, XTYPF_NODATA = 0x0004, XTYPF_ACKREQ = 0x0008;
constexpr UINT XTYP_ERROR = 0x0000 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK,
               XTYP_ADVDATA = 0x0010 | XCLASS_FLAGS, XTYP_ADVREQ = 0x0020 | XCLASS_DATA | XTYPF_NOBLOCK,
               XTYP_ADVSTART = 0x0030 | XCLASS_BOOL, XTYP_ADVSTOP = 0x0040 | XCLASS_NOTIFICATION,
               XTYP_EXECUTE = 0x0050 | XCLASS_FLAGS, XTYP_CONNECT = 0x0060 | XCLASS_BOOL | XTYPF_NOBLOCK,
               XTYP_CONNECT_CONFIRM = 0x0070 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK,
               XTYP_XACT_COMPLETE = 0x0080 | XCLASS_NOTIFICATION, XTYP_POKE = 0x0090 | XCLASS_FLAGS,
               XTYP_REGISTER = 0x00A0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK,
               XTYP_REQUEST = 0x00B0 | XCLASS_DATA,
               XTYP_DISCONNECT = 0x00C0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK,
               XTYP_UNREGISTER = 0x00D0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK,
               XTYP_WILDCONNECT = 0x00E0 | XCLASS_DATA | XTYPF_NOBLOCK;
// Answers of XCLASS_FLAGS transactions.
inline const HDDEDATA DDE_FACK = reinterpret_cast<HDDEDATA>(uintptr_t(0x8000));
inline const HDDEDATA DDE_FBUSY = reinterpret_cast<HDDEDATA>(uintptr_t(0x4000));
inline const HDDEDATA DDE_FNOTPROCESSED = nullptr;

// DdeInitialize flags.
constexpr DWORD APPCLASS_STANDARD = 0x0, APPCMD_CLIENTONLY = 0x10, APPCMD_FILTERINITS = 0x20,
                CBF_FAIL_POKES = 0x10000, CBF_SKIP_CONNECT_CONFIRMS = 0x40000,
                CBF_SKIP_REGISTRATIONS = 0x80000, CBF_SKIP_UNREGISTRATIONS = 0x100000;
// DdeNameService.
constexpr UINT DNS_REGISTER = 0x1, DNS_UNREGISTER = 0x2;
// Errors (DdeGetLastError).
constexpr UINT DMLERR_NO_ERROR = 0, DMLERR_ADVACKTIMEOUT = 0x4000, DMLERR_BUSY = 0x4001,
               DMLERR_DATAACKTIMEOUT = 0x4002, DMLERR_DLL_NOT_INITIALIZED = 0x4003, DMLERR_DLL_USAGE = 0x4004,
               DMLERR_EXECACKTIMEOUT = 0x4005, DMLERR_INVALIDPARAMETER = 0x4006, DMLERR_MEMORY_ERROR = 0x4008,
               DMLERR_NOTPROCESSED = 0x4009, DMLERR_NO_CONV_ESTABLISHED = 0x400A,
               DMLERR_POKEACKTIMEOUT = 0x400B, DMLERR_POSTMSG_FAILED = 0x400C, DMLERR_REENTRANCY = 0x400D,
               DMLERR_SERVER_DIED = 0x400E, DMLERR_SYS_ERROR = 0x400F, DMLERR_UNADVACKTIMEOUT = 0x4010,
               DMLERR_UNFOUND_QUEUE_ID = 0x4011;
constexpr DWORD TIMEOUT_ASYNC = 0xFFFFFFFF;

UINT DdeInitialize(DWORD* inst, PFNCALLBACK callback, DWORD flags, DWORD reserved);
BOOL DdeUninitialize(DWORD inst);
UINT DdeGetLastError(DWORD inst);

// String handles: texts compared without regard to letter case.
HSZ DdeCreateStringHandle(DWORD inst, LPCSTR text, int codePage);
BOOL DdeFreeStringHandle(DWORD inst, HSZ hsz);
BOOL DdeKeepStringHandle(DWORD inst, HSZ hsz);
DWORD DdeQueryString(DWORD inst, HSZ hsz, LPSTR out, DWORD size, int codePage);
int DdeCmpStringHandles(HSZ a, HSZ b);

// Server: a nonzero answer when the service was registered (or unregistered). A service that
// another running program of the user serves already cannot be registered.
HDDEDATA DdeNameService(DWORD inst, HSZ service, HSZ reserved, UINT command);

// Data handles.
HDDEDATA DdeCreateDataHandle(DWORD inst, const BYTE* data, DWORD size, DWORD offset, HSZ item, UINT fmt,
                             UINT flags);
DWORD DdeGetData(HDDEDATA data, BYTE* out, DWORD size, DWORD offset);
BYTE* DdeAccessData(HDDEDATA data, DWORD* size);
BOOL DdeUnaccessData(HDDEDATA data);
BOOL DdeFreeDataHandle(HDDEDATA data);

// Client.
HCONV DdeConnect(DWORD inst, HSZ service, HSZ topic, const void* context);
BOOL DdeDisconnect(HCONV conv);
// XTYP_EXECUTE and XTYP_POKE answer nonzero when the server acknowledged; XTYP_REQUEST the data (the
// caller frees it), or null. *result receives the server's flags (DDE_FACK ...).
HDDEDATA DdeClientTransaction(const BYTE* data, DWORD size, HCONV conv, HSZ item, UINT fmt, UINT type,
                              DWORD timeoutMs, DWORD* result);
