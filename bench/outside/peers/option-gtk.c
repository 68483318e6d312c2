/* The option exchange written with GTK 3: a main window with one button, "_Run Option"
 * (Alt+R), which opens a modal "Option" dialog preset to 50 and then shows the value in a
 * message box captioned with the program's name. Sizes are those of the client areas. */
#include <errno.h>
#include <gtk/gtk.h>
#include <limits.h>
#include <stdlib.h>

/* The whole text must be one optionally signed decimal number that fits 32 bits. */
static gboolean parse_integer(const char* text, int* value)
{
    char* end = NULL;
    long parsed;
    errno = 0;
    parsed = strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return FALSE;
    *value = (int)parsed;
    return TRUE;
}

static void show_message(GtkWindow* owner, GtkMessageType kind, const char* text)
{
    GtkWidget* box = gtk_message_dialog_new(owner, GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT, kind,
                                            GTK_BUTTONS_OK, "%s", text);
    gtk_window_set_title(GTK_WINDOW(box), g_get_prgname());
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
}

static void place(GtkWidget* fixed, GtkWidget* child, int x, int y, int width, int height)
{
    gtk_widget_set_size_request(child, width, height);
    gtk_fixed_put(GTK_FIXED(fixed), child, x, y);
}

static void answer(GtkWidget* button, gpointer dialog)
{
    gtk_dialog_response(GTK_DIALOG(dialog), GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "response")));
}

/* A click on the button ends the dialog with the response. */
static void answer_with(GtkWidget* button, GtkWidget* dialog, int response)
{
    g_object_set_data(G_OBJECT(button), "response", GINT_TO_POINTER(response));
    g_signal_connect(button, "clicked", G_CALLBACK(answer), dialog);
}

/* Runs the dialog preset to the given value and leaves it hidden; returns the dialog, and in
 * option the value it ended with. */
static GtkWidget* run_option_dialog(GtkWindow* owner, int* option)
{
    GtkWidget* dialog = gtk_dialog_new();
    GtkWidget* fixed = gtk_fixed_new();
    GtkWidget* edit = gtk_entry_new();
    GtkWidget* ok = gtk_button_new_with_label("OK");
    GtkWidget* cancel = gtk_button_new_with_label("Cancel");
    char text[16];

    gtk_window_set_title(GTK_WINDOW(dialog), "Option");
    gtk_window_set_transient_for(GTK_WINDOW(dialog), owner);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    gtk_window_move(GTK_WINDOW(dialog), 336, 218);
    gtk_widget_set_size_request(fixed, 289, 160);
    gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), fixed);
    place(fixed, gtk_label_new("Option"), 72, 60, 31, 13);
    gtk_entry_set_text(GTK_ENTRY(edit), "100");
    gtk_entry_set_activates_default(GTK_ENTRY(edit), TRUE);
    place(fixed, edit, 112, 56, 121, 21);
    place(fixed, ok, 104, 112, 75, 25);
    place(fixed, cancel, 192, 112, 75, 25);
    answer_with(ok, dialog, GTK_RESPONSE_OK);
    answer_with(cancel, dialog, GTK_RESPONSE_CANCEL);
    gtk_widget_set_can_default(ok, TRUE);
    gtk_window_set_default(GTK_WINDOW(dialog), ok);

    g_snprintf(text, sizeof text, "%i", *option);
    gtk_entry_set_text(GTK_ENTRY(edit), text);
    gtk_widget_show_all(dialog);
    gtk_widget_grab_focus(edit);
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
        const char* typed = gtk_entry_get_text(GTK_ENTRY(edit));
        if (!parse_integer(typed, option)) {
            char* error = g_strdup_printf("'%s' is not a valid integer value", typed);
            show_message(GTK_WINDOW(dialog), GTK_MESSAGE_ERROR, error);
            g_free(error);
        }
    }
    gtk_widget_hide(dialog);
    return dialog;
}

static void run_option(GtkWidget* button, gpointer main_window)
{
    char text[16];
    int option = 50;
    GtkWidget* dialog = run_option_dialog(GTK_WINDOW(main_window), &option);
    (void)button;
    g_snprintf(text, sizeof text, "%i", option);
    show_message(GTK_WINDOW(main_window), GTK_MESSAGE_INFO, text);
    gtk_widget_destroy(dialog);
}

int main(int argc, char** argv)
{
    GtkWidget* window;
    GtkWidget* fixed;
    GtkWidget* run;

    gtk_init(&argc, &argv);
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "MainForm");
    gtk_window_set_default_size(GTK_WINDOW(window), 537, 315);
    gtk_window_move(GTK_WINDOW(window), 192, 114);
    fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(window), fixed);
    run = gtk_button_new_with_mnemonic("_Run Option");
    place(fixed, run, 400, 56, 86, 25);
    g_signal_connect(run, "clicked", G_CALLBACK(run_option), window);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
