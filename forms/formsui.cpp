/*
 * Gathers internal errors in one text viewer, made on demand, and passes warnings to the alert
 * box. The viewer can disappear independently of this object, so viewer_ is checked with
 * text_viewer_exists before each use, and a lost viewer is replaced at the next report.
 */
#include "forms/formsui.h"

#include "forms/alert.h"
#include "forms/textviewer.h"
#include "platform/winuser.h"

FORMSUI::~FORMSUI() {
    if (text_viewer_exists(viewer_)) delete viewer_;
}

TEXTVIEWER* FORMSUI::internal_errors_viewer() const {
    return text_viewer_exists(viewer_) ? viewer_ : nullptr;
}

int FORMSUI::internal_error(const char* text) {
    // A report made while the viewer itself is being made or shown stays with the default log.
    if (reporting_) return UIHOOKS::internal_error(text);
    reporting_ = true;
    if (!text_viewer_exists(viewer_))
        viewer_ = new TEXTVIEWER("Internal Errors", nullptr, nullptr,
                                 TEXTVIEWER::CAN_CLOSE | TEXTVIEWER::CAN_SAVE | TEXTVIEWER::CAN_COPY |
                                     TEXTVIEWER::STAND_ALONE);
    viewer_->append_text(text != nullptr ? text : "", true);
    if (viewer_->hwnd != nullptr && !IsWindowVisible(viewer_->hwnd)) viewer_->show();
    reporting_ = false;
    return 1;
}

// The text goes through "%s", so a percent sign in it is not read as a format directive.
void FORMSUI::alert_warning(const char* text) {
    ::alert_warning("%s", text != nullptr ? text : "");
}
