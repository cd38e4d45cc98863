#pragma once
// Numbered messages of the layout database. A message text comes from the resources library
// and is a printf format written apart from the code: it is filled with the arguments only when
// its conversions are the ones the caller passes (kinds as printf_signature gives them, "s" for
// one text), else it is shown as it stands.
#include <string>

std::string message_text(int id, const char* kinds, ...);
// The warning box with the message.
void warning_by_id(int id, const char* kinds, ...);
// The error kind of the status bar's message pane.
void error_text_by_id(int id, const char* kinds, ...);
