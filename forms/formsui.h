#pragma once
// What the forms toolkit answers for the core library's reports (UIHOOKS): internal errors
// gather in the "Internal Errors" text viewer, made on the first report as a stand-alone window
// with Close, Save As and Clipboard and shown (raised) whenever a report arrives while it is
// hidden; warnings are the warning alert. The application derives its hooks from FORMSUI and
// installs them once the toolkit has started.
#include "core/uihooks.h"

class TEXTVIEWER;

class FORMSUI : public UIHOOKS {
public:
    ~FORMSUI() override;
    int internal_error(const char* text) override;
    void alert_warning(const char* text) override;

    // The "Internal Errors" viewer, or null before the first report.
    TEXTVIEWER* internal_errors_viewer() const;

private:
    TEXTVIEWER* viewer_ = nullptr;
    bool reporting_ = false;
};
