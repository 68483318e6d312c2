// System: text, the exception family and the integer conversions every unit relies on.
#pragma once

#include <stdexcept>
#include <string>

// Text is 8-bit; on this platform its code page is UTF-8.
using AnsiString = std::string;

// The root of every class of the layer. Objects are never copied: they are owned and
// destroyed through pointers.
class TObject
{
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// The base of every exception the layer raises and reports; it carries the message shown
// to the user.
class Exception : public std::exception
{
public:
    explicit Exception(AnsiString Msg) : FMessage(std::move(Msg)) {}
    const AnsiString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    AnsiString FMessage;
};

// A text that is not what the conversion asked for.
class EConvertError : public Exception
{
    using Exception::Exception;
};

// A layout that cannot be read: bad syntax, an unknown class, property, field or handler.
class EReadError : public Exception
{
    using Exception::Exception;
};

// A layout names a class that nobody registered.
class EClassNotFound : public EReadError
{
    using EReadError::EReadError;
};

// A resource that is not compiled into the executable.
class EResNotFound : public Exception
{
    using Exception::Exception;
};

// Image data that is not a bitmap or icon the layer can decode.
class EInvalidGraphic : public Exception
{
    using Exception::Exception;
};

// Misuse of components: a duplicate name, a failed type look-up.
class EComponentError : public Exception
{
    using Exception::Exception;
};

// An optionally signed decimal integer in the 32-bit range, blanks allowed around it.
// Anything else raises EConvertError naming the text.
int StrToInt(const AnsiString& S);

// The decimal text of Value: "-" for negative values, digits, nothing else.
AnsiString IntToStr(int Value);
