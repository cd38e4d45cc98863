#pragma once
// A tabbed form: a form whose template (named "tabbed_...") holds a tab control with id 0x0100
// (tabcontrol.h) and the form's buttons. The tab control's title names the pages, each a child
// form of its own template. The pages share the tabbed form's arguments, in page order (each
// page takes what its controls bind, the next page goes on from there), and are initialised,
// validated, stored back and terminated together. They are switched by the tab strip, by
// Ctrl+Tab and Ctrl+Shift+Tab, or in wizard style by Next and Back.
//
// Buttons by id: 1 OK, 2 Cancel, 184 Next and 185 Back (wizard style only), 166 a further
// button whose clicks go to the current page's callback (as DM_BUTTON). A page's callback comes
// from the page-callback table, else from the form-callback registry by the page's template.
// A change of page first suspends the current page with validation: a page holding an invalid
// field stays. A page template that does not load leaves an empty page.
#include <memory>
#include <vector>

#include "forms/form.h"

class TABCONTROL;

constexpr int TABBED_TAB_CONTROL_ID = 0x0100;
constexpr int TABBED_NEXT_ID = 184, TABBED_BACK_ID = 185, TABBED_PAGE_BUTTON_ID = 166;

class TABBEDFORM : public FORM {
public:
    // Builds the form and its pages; a template that does not load shows "System Failure" (the
    // form then has no window).
    TABBEDFORM(HWND owner, const char* name, int child, FORMARGLIST arguments);
    ~TABBEDFORM() override;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    // Shows the page (index modulo the page count): the old one is told and hidden, the new one
    // becomes the modal loop's navigation window, is told, shown and focused.
    void show_page(int index);
    // Wizard style: Back from the second page on, OK only on the last, Next on every other one
    // and the default there; otherwise Next and Back hidden and disabled.
    void update_wizard_buttons();

    int page_count() const { return static_cast<int>(pages_.size()); }
    int current_page() const { return current_; }
    FORM* page(int index) const;
    TABCONTROL* tab_control() const { return tab_; }

private:
    void build_pages();
    void layout();
    LRESULT on_suspend(WPARAM wparam, LPARAM lparam);
    void to_pages(UINT message);
    void button_pressed(int id);

    std::vector<std::unique_ptr<FORM>> pages_;
    std::vector<size_t> first_argument_; // where each page's share of the arguments begins
    TABCONTROL* tab_ = nullptr;
    int current_ = -1;
    int min_width_ = 0, min_height_ = 0;
};
