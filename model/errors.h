#pragma once
// The program's own error hierarchy. File and data errors are thrown where the
// operation must end; every entry point from the event loop catches them and shows
// the message in the program's error dialog.
#include <QString>
#include <stdexcept>

class ProgramError : public std::runtime_error {
public:
    explicit ProgramError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Opening, reading or writing a file failed at the system level.
class FileIoError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

// The file's content cannot be what it claims to be (counts past its end, values out of range).
class FileFormatError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

// A request that the program refuses (not an error of a file).
class RefusedError : public ProgramError {
public:
    using ProgramError::ProgramError;
};
