#pragma once
// The exception that carries a raised error to the innermost trap frame.
#include <cstring>
#include <exception>

class TRAPERROR : public std::exception {
public:
    TRAPERROR(int code, const char* message) : code_(code) {
        if (message == nullptr) message = "";
        size_t n = strnlen(message, sizeof message_ - 1);
        std::memcpy(message_, message, n);
        message_[n] = '\0';
    }
    int code() const { return code_; }
    const char* message() const { return message_; }
    const char* what() const noexcept override { return message_; }

private:
    int code_;
    char message_[256];
};
