#pragma once
// The DDE server: other programs place objects, save and load designs and browse packages
// through it. So far it is only started and stopped under the editor's service name; the
// transactions come with the DDE server's own work.
class PCBEDITOR;

// 1 when started.
int dde_start(PCBEDITOR& editor);
void dde_stop();
// The name the server runs under (empty while stopped).
const char* dde_service_name();
