// What the application does with a form that cannot paint, and with an error box that
// cannot be shown.
#include "forms/MessageBox.h"
#include "vcl/Forms.h"

#include <cstdio>

void TApplication::PaintFailed(const Exception& E)
{
    if (!FPaintFailureReported && !FPaintFailure) FPaintFailure = E.Message();
}

void TApplication::ReportPaintFailure()
{
    if (!FPaintFailure) return;
    FPaintFailureReported = true;
    const Exception Failure(*FPaintFailure);
    FPaintFailure.reset();
    ShowException(Failure);
}

void TApplication::ShowException(const Exception& E)
{
    try {
        vcl::ShowMessageBox(E.Message(), vcl::MessageKind::Error);
    } catch (const Exception&) {
        std::fprintf(stderr, "%s: %s\n", Title.c_str(), E.Message().c_str());
    }
}
