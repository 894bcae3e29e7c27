// user32: the layer's clients of the session's input method servers: IBus through its own library, and
// fcitx5 through its D-Bus interface, whose batch call answers a key with everything that the key made.
// Both deliver their signals on a main context of the layer's own, run when the layer asks.
#include "user32/InputMethod.h"

#include <gio/gio.h>
#include <ibus.h>

#include <cstdlib>
#include <cstring>

namespace layer {
namespace {

const int kCallMilliseconds = 3000;  // a server that does not answer in time takes no key
const char kFcitxService[] = "org.fcitx.Fcitx5";
const char kFcitxMethods[] = "org.fcitx.Fcitx.InputMethod1";
const char kFcitxContext[] = "org.fcitx.Fcitx.InputContext1";
// fcitx5's capability flags: preedit shown by the client, formatted, and committed by it on focus out.
const guint64 kFcitxCapabilities = (1u << 1) | (1u << 4) | (1u << 5);

// Runs what has come for the context so far, without waiting.
void RunPending(GMainContext* context) {
    while (g_main_context_iteration(context, FALSE)) {
    }
}

// What a server says reaches the client's own main context and waits there, in order, until polled.
class ServerClient : public InputMethodClient {
public:
    ServerClient() : context_(g_main_context_new()) {}
    ~ServerClient() override {
        RunPending(context_);
        g_main_context_unref(context_);
    }
    void Poll(std::vector<ImEvent>* events) override {
        RunPending(context_);
        events->insert(events->end(), said_.begin(), said_.end());
        said_.clear();
    }

protected:
    GMainContext* context_;
    std::vector<ImEvent> said_;
};

class IbusClient : public ServerClient {
public:
    ~IbusClient() override {
        if (input_ != nullptr) {
            g_signal_handlers_disconnect_by_data(input_, this);
            ibus_proxy_destroy(IBUS_PROXY(input_));
            g_object_unref(input_);
        }
        if (bus_ != nullptr) g_object_unref(bus_);
    }

    bool Connect() {
        ibus_init();
        g_main_context_push_thread_default(context_);
        bus_ = ibus_bus_new();
        if (bus_ != nullptr && ibus_bus_is_connected(bus_)) input_ = ibus_bus_create_input_context(bus_, "zorvane");
        g_main_context_pop_thread_default(context_);
        if (input_ == nullptr) return false;
        g_signal_connect(input_, "commit-text", G_CALLBACK(OnCommit), this);
        g_signal_connect(input_, "update-preedit-text", G_CALLBACK(OnPreedit), this);
        g_signal_connect(input_, "show-preedit-text", G_CALLBACK(OnShowPreedit), this);
        g_signal_connect(input_, "hide-preedit-text", G_CALLBACK(OnHidePreedit), this);
        g_signal_connect(input_, "forward-key-event", G_CALLBACK(OnForwardKey), this);
        ibus_input_context_set_capabilities(input_, IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_FOCUS);
        return true;
    }

    const char* Name() const override { return "IBus"; }
    void Focus(bool in) override {
        if (in) {
            ibus_input_context_focus_in(input_);
        } else {
            ibus_input_context_focus_out(input_);
        }
    }
    void Reset() override { ibus_input_context_reset(input_); }
    void SetCaret(const SDL_Rect& r) override { ibus_input_context_set_cursor_location(input_, r.x, r.y, r.w, r.h); }

    // IBus sends what the key made (commits, keys handed back) before its answer; the signals wait on
    // the context until the answer is in.
    bool ProcessKey(unsigned long keysym, unsigned int keycode, unsigned int state, bool release,
                    std::vector<ImEvent>* events) override {
        const guint32 ibusState = state | (release ? IBUS_RELEASE_MASK : 0);
        GError* error = nullptr;
        GVariant* answer = g_dbus_proxy_call_sync(
            G_DBUS_PROXY(input_), "ProcessKeyEvent",
            g_variant_new("(uuu)", static_cast<guint32>(keysym), keycode >= 8 ? keycode - 8 : 0, ibusState),
            G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallMilliseconds, nullptr, &error);
        gboolean taken = FALSE;
        if (answer != nullptr) {
            g_variant_get(answer, "(b)", &taken);
            g_variant_unref(answer);
        }
        if (error != nullptr) g_error_free(error);
        Poll(events);
        return taken != FALSE;
    }

private:
    void Say(ImEvent::Kind kind, const char* text) {
        ImEvent e;
        e.kind = kind;
        e.text = text != nullptr ? text : "";
        said_.push_back(e);
    }
    static void OnCommit(IBusInputContext*, IBusText* text, gpointer self) {
        static_cast<IbusClient*>(self)->Say(ImEvent::COMMIT, ibus_text_get_text(text));
    }
    static void OnPreedit(IBusInputContext*, IBusText* text, guint, gboolean visible, gpointer self) {
        IbusClient* c = static_cast<IbusClient*>(self);
        c->preedit_ = ibus_text_get_text(text) != nullptr ? ibus_text_get_text(text) : "";
        c->Say(ImEvent::PREEDIT, visible ? c->preedit_.c_str() : "");
    }
    static void OnShowPreedit(IBusInputContext*, gpointer self) {
        IbusClient* c = static_cast<IbusClient*>(self);
        c->Say(ImEvent::PREEDIT, c->preedit_.c_str());
    }
    static void OnHidePreedit(IBusInputContext*, gpointer self) {
        static_cast<IbusClient*>(self)->Say(ImEvent::PREEDIT, "");
    }
    static void OnForwardKey(IBusInputContext*, guint keyval, guint keycode, guint state, gpointer self) {
        ImEvent e;
        e.kind = ImEvent::KEY;
        e.keysym = keyval;
        e.keycode = keycode + 8;
        e.state = state & 0xff;
        e.release = (state & IBUS_RELEASE_MASK) != 0;
        static_cast<IbusClient*>(self)->said_.push_back(e);
    }

    IBusBus* bus_ = nullptr;
    IBusInputContext* input_ = nullptr;
    std::string preedit_;
};

class FcitxClient : public ServerClient {
public:
    ~FcitxClient() override {
        if (connection_ != nullptr) {
            if (subscription_ != 0) g_dbus_connection_signal_unsubscribe(connection_, subscription_);
            if (!path_.empty()) Send("DestroyIC", nullptr);
            g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
    }

    // A connection of its own to the session bus, and an input context there when fcitx5 runs; fcitx5
    // is never started for it.
    bool Connect() {
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (address == nullptr) return false;
        g_main_context_push_thread_default(context_);
        connection_ = g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        g_main_context_pop_thread_default(context_);
        g_free(address);
        if (connection_ == nullptr) return false;
        g_dbus_connection_set_exit_on_close(connection_, FALSE);
        GVariant* owned = Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                               g_variant_new("(s)", kFcitxService), "(b)");
        gboolean runs = FALSE;
        if (owned != nullptr) {
            g_variant_get(owned, "(b)", &runs);
            g_variant_unref(owned);
        }
        if (!runs) return false;
        GVariantBuilder program;
        g_variant_builder_init(&program, G_VARIANT_TYPE("a(ss)"));
        g_variant_builder_add(&program, "(ss)", "program", "zorvane");
        GVariant* made = Call(kFcitxService, "/org/freedesktop/portal/inputmethod", kFcitxMethods, "CreateInputContext",
                              g_variant_new("(a(ss))", &program), "(oay)");
        if (made == nullptr) return false;
        const gchar* path = nullptr;
        g_variant_get(made, "(&o@ay)", &path, nullptr);
        path_ = path;
        g_variant_unref(made);
        g_main_context_push_thread_default(context_);
        subscription_ = g_dbus_connection_signal_subscribe(connection_, nullptr, kFcitxContext, nullptr, path_.c_str(),
                                                           nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnSignal, this, nullptr);
        g_main_context_pop_thread_default(context_);
        Send("SetCapability", g_variant_new("(t)", kFcitxCapabilities));
        return true;
    }

    const char* Name() const override { return "fcitx5"; }
    void Focus(bool in) override { Send(in ? "FocusIn" : "FocusOut", nullptr); }
    void Reset() override { Send("Reset", nullptr); }
    void SetCaret(const SDL_Rect& r) override { Send("SetCursorRect", g_variant_new("(iiii)", r.x, r.y, r.w, r.h)); }

    bool ProcessKey(unsigned long keysym, unsigned int keycode, unsigned int state, bool release,
                    std::vector<ImEvent>* events) override {
        Poll(events);
        GVariant* answer = Call(kFcitxService, path_.c_str(), kFcitxContext, "ProcessKeyEventBatch",
                                g_variant_new("(uuubu)", static_cast<guint32>(keysym), keycode, state,
                                              release ? TRUE : FALSE, 0u),
                                "(a(uv)b)");
        if (answer == nullptr) return false;
        GVariant* batch = g_variant_get_child_value(answer, 0);
        for (gsize i = 0; i < g_variant_n_children(batch); ++i) {
            GVariant* item = g_variant_get_child_value(batch, i);
            GVariant* boxed = g_variant_get_child_value(item, 1);
            GVariant* what = g_variant_get_variant(boxed);
            Take(what, events);
            g_variant_unref(what);
            g_variant_unref(boxed);
            g_variant_unref(item);
        }
        g_variant_unref(batch);
        gboolean taken = FALSE;
        g_variant_get_child(answer, 1, "b", &taken);
        g_variant_unref(answer);
        return taken != FALSE;
    }

private:
    GVariant* Call(const char* service, const char* path, const char* interface, const char* method,
                   GVariant* parameters, const char* answer) {
        return g_dbus_connection_call_sync(connection_, service, path, interface, method, parameters,
                                           G_VARIANT_TYPE(answer), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallMilliseconds,
                                           nullptr, nullptr);
    }
    // Calls whose answers are not waited for; they reach fcitx5 in order with the rest.
    void Send(const char* method, GVariant* parameters) {
        g_dbus_connection_call(connection_, kFcitxService, path_.c_str(), kFcitxContext, method, parameters, nullptr,
                               G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallMilliseconds, nullptr, nullptr, nullptr);
    }

    // One of the things fcitx5 says, told by its form: a commit (s), the preedit's pieces with their
    // looks and the cursor (a(si)i), or a key handed back with its state and whether it is a release (uub).
    static void Take(GVariant* what, std::vector<ImEvent>* events) {
        ImEvent e;
        if (g_variant_is_of_type(what, G_VARIANT_TYPE("(s)")) || g_variant_is_of_type(what, G_VARIANT_TYPE_STRING)) {
            GVariant* text = g_variant_is_of_type(what, G_VARIANT_TYPE_STRING) ? g_variant_ref(what)
                                                                               : g_variant_get_child_value(what, 0);
            e.kind = ImEvent::COMMIT;
            e.text = g_variant_get_string(text, nullptr);
            g_variant_unref(text);
        } else if (g_variant_is_of_type(what, G_VARIANT_TYPE("(a(si)i)"))) {
            e.kind = ImEvent::PREEDIT;
            GVariant* pieces = g_variant_get_child_value(what, 0);
            for (gsize i = 0; i < g_variant_n_children(pieces); ++i) {
                const gchar* piece = nullptr;
                gint32 looks = 0;
                g_variant_get_child(pieces, i, "(&si)", &piece, &looks);
                e.text += piece;
            }
            g_variant_unref(pieces);
        } else if (g_variant_is_of_type(what, G_VARIANT_TYPE("(uub)"))) {
            guint32 keysym = 0;
            guint32 state = 0;
            gboolean release = FALSE;
            g_variant_get(what, "(uub)", &keysym, &state, &release);
            e.kind = ImEvent::KEY;
            e.keysym = keysym;
            e.state = state & 0xff;
            e.release = release != FALSE;
        } else {
            return;
        }
        events->push_back(e);
    }

    static void OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                         GVariant* parameters, gpointer self) {
        FcitxClient* c = static_cast<FcitxClient*>(self);
        if (std::strcmp(name, "CommitString") == 0 || std::strcmp(name, "UpdateFormattedPreedit") == 0 ||
            std::strcmp(name, "ForwardKey") == 0) {
            Take(parameters, &c->said_);
        }
    }

    GDBusConnection* connection_ = nullptr;
    std::string path_;
    guint subscription_ = 0;
};

template <typename Client>
std::unique_ptr<InputMethodClient> Try() {
    auto client = std::make_unique<Client>();
    if (!client->Connect()) return nullptr;
    return client;
}

bool Names(const char* variable, const char* what) {
    const char* value = std::getenv(variable);
    return value != nullptr && std::strstr(value, what) != nullptr;
}

}  // namespace

// fcitx5 first when it is asked for, or when nothing asks for IBus: it serves the IBus interface too,
// but answers keys there before it sends what they made.
std::unique_ptr<InputMethodClient> ConnectInputMethod() {
    const char* module = std::getenv("SDL_IM_MODULE");
    const bool ibusAsked = module != nullptr ? std::strcmp(module, "ibus") == 0 : Names("XMODIFIERS", "@im=ibus");
    std::unique_ptr<InputMethodClient> client = ibusAsked ? Try<IbusClient>() : Try<FcitxClient>();
    if (client == nullptr) client = ibusAsked ? Try<FcitxClient>() : Try<IbusClient>();
    return client;
}

}  // namespace layer
