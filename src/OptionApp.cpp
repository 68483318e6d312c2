/*
 * Starts the application with its main form and shows the exceptions that escape from it.
 */
#include <vcl.h>

#include "MainUnit.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    try {
        Application->Initialize();
        Application->CreateForm<TMainForm>(&MainForm);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(exception);
    } catch (...) {
        // Throws an Exception in place of the unknown object, to have one for ShowException.
        try {
            throw Exception("");
        } catch (Exception& exception) {
            Application->ShowException(exception);
        }
    }
    return 0;
}
