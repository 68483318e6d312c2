// The message StrToInt gives for a text that is no whole number, as the error box shows it.
#pragma once

#include "vcl/System.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

inline std::string ConvertErrorMessage(const std::string& Text)
{
    try {
        StrToInt(Text);
    } catch (const EConvertError& Error) {
        return Error.Message();
    }
    ADD_FAILURE() << "no EConvertError for '" << Text << "'";
    return {};
}

} // namespace test
