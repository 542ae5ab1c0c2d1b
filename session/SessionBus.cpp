#include "session/SessionBus.h"

#include <cstdlib>
#include <dbus/dbus.h>
#include <future>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <thread>

namespace vorlo {

namespace {

constexpr char AddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";

struct Error : DBusError {
    Error() { dbus_error_init(this); }
    ~Error() { dbus_error_free(this); }
    Error(const Error&) = delete;
    Error& operator=(const Error&) = delete;
};

struct CloseConnection {
    void operator()(DBusConnection* connection) const {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};
struct UnrefMessage {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
struct UnrefPendingCall {
    void operator()(DBusPendingCall* call) const { dbus_pending_call_unref(call); }
};
using Connection = std::unique_ptr<DBusConnection, CloseConnection>;
using Message = std::unique_ptr<DBusMessage, UnrefMessage>;
using PendingCall = std::unique_ptr<DBusPendingCall, UnrefPendingCall>;

bool LaunchesABus(const char* address) {
    DBusAddressEntry** entries = nullptr;
    int count = 0;
    Error error;
    if (!dbus_parse_address(address, &entries, &count, &error))
        return false;
    bool launches = false;
    for (int i = 0; i < count; ++i)
        if (std::string_view(dbus_address_entry_get_method(entries[i])) == "autolaunch")
            launches = true;
    dbus_address_entries_free(entries);
    return launches;
}

std::optional<std::string> RuntimeBusAddress() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return std::nullopt;
    const std::string socket = std::string(runtime) + "/bus";
    struct stat status {};
    if (::stat(socket.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode))
        return std::nullopt;
    const std::unique_ptr<char, decltype(&dbus_free)> escaped(
        dbus_address_escape_value(socket.c_str()), &dbus_free);
    if (!escaped)
        return std::nullopt;
    return "unix:path=" + std::string(escaped.get());
}

std::string NoAnswerWithin(std::chrono::milliseconds wait) {
    return "it did not answer within " + std::to_string(wait.count() / 1000) + " s";
}

// Connects to the bus at address and sends it the greeting every client
// starts with; empty where it answers within wait, else why not. The
// connection's own blocking calls would wait for ever while the bus is
// silent, so it is driven step by step up to the deadline.
std::string WhyBusIsSilent(const std::string& address, std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + wait;
    Error error;
    const Connection connection(dbus_connection_open_private(address.c_str(), &error));
    if (!connection)
        return error.message ? error.message : "it cannot be connected to";
    const Message hello(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                     DBUS_INTERFACE_DBUS, "Hello"));
    DBusPendingCall* sent = nullptr;
    if (!hello ||
        !dbus_connection_send_with_reply(connection.get(), hello.get(), &sent,
                                         static_cast<int>(wait.count())) ||
        !sent)
        return "it cannot be written to";
    const PendingCall call(sent);
    while (!dbus_pending_call_get_completed(call.get())) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return NoAnswerWithin(wait);
        if (!dbus_connection_read_write_dispatch(connection.get(), static_cast<int>(left.count())))
            return "it ended the connection before it answered";
    }
    const Message reply(dbus_pending_call_steal_reply(call.get()));
    if (!reply || dbus_message_get_type(reply.get()) != DBUS_MESSAGE_TYPE_METHOD_RETURN)
        return "it did not answer as a bus does";
    return {};
}

} // namespace

std::optional<std::string> SessionBusAddress() {
    const char* address = std::getenv(AddressVariable);
    if (!address || !*address)
        return RuntimeBusAddress();
    if (std::string_view(address) == NoBusAddress || LaunchesABus(address))
        return std::nullopt;
    return address;
}

SettledBus SettleSessionBus() {
    const std::optional<std::string> address = SessionBusAddress();
    if (!address) {
        ::setenv(AddressVariable, NoBusAddress, 1);
        return {SessionBus::None, {}};
    }
    auto answer = std::make_shared<std::promise<std::string>>();
    std::future<std::string> why = answer->get_future();
    std::thread asking([address = *address, answer] {
        answer->set_value(WhyBusIsSilent(address, BusAnswerWait));
    });
    // The asking thread ends within the wait, but where the system does not
    // bound a connect (a socket whose queue is full): it is then left to end
    // with the process.
    constexpr std::chrono::milliseconds Slack{500};
    std::string problem = NoAnswerWithin(BusAnswerWait);
    if (why.wait_for(BusAnswerWait + Slack) == std::future_status::ready) {
        asking.join();
        problem = why.get();
    } else {
        asking.detach();
    }
    if (problem.empty()) {
        ::setenv(AddressVariable, address->c_str(), 1);
        return {SessionBus::Answers, {}};
    }
    ::setenv(AddressVariable, NoBusAddress, 1);
    return {SessionBus::Silent, "vorlo: no session bus can be reached at " + *address + " (" +
                                    problem + "); the game connects to none"};
}

} // namespace vorlo
