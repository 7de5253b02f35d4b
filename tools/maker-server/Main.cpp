// vorn-maker-server: serves the demo site's catalog, pictures and packages over HTTP, the
// test shop and the AI service, with fault switches for tests. See README.md.
//
//   [VORN_SHOP_TESTER_CODE=...] vorn-maker-server --root <site folder> --key <private key pem> [--host 127.0.0.1] [--port N]
//                                                 [--hub-program <file>] [--tls-cert <pem> --tls-key <pem>]

#include "MakerServer.h"

#include <csignal>
#include <iostream>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace
{
juce::String optionValue (const juce::StringArray& arguments, const char* option)
{
    const auto index = arguments.indexOf (option);
    return index >= 0 ? arguments[index + 1] : juce::String();
}

sigset_t terminationSignals()
{
    sigset_t signals;
    sigemptyset (&signals);
    sigaddset (&signals, SIGTERM);
    sigaddset (&signals, SIGINT);
    return signals;
}
}

int main (int argc, char* argv[])
{
    const juce::StringArray arguments (argv + 1, argc - 1);
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();

    MakerServer::Options options;
    options.root = workingFolder.getChildFile (optionValue (arguments, "--root"));
    options.signingKey = workingFolder.getChildFile (optionValue (arguments, "--key"));
    if (const auto host = optionValue (arguments, "--host"); host.isNotEmpty())
        options.host = host;
    options.port = optionValue (arguments, "--port").getIntValue();
    if (const auto hubProgram = optionValue (arguments, "--hub-program"); hubProgram.isNotEmpty())
        options.hubProgram = workingFolder.getChildFile (hubProgram);
    const auto certificate = optionValue (arguments, "--tls-cert"), key = optionValue (arguments, "--tls-key");
    if (certificate.isNotEmpty() && key.isNotEmpty())
    {
        options.tlsCertificate = workingFolder.getChildFile (certificate);
        options.tlsKey = workingFolder.getChildFile (key);
    }
    // A secret: taken from the environment, which only this user can read, never from the
    // command line, which every user of the computer can list.
    options.testerCode = juce::SystemStats::getEnvironmentVariable ("VORN_SHOP_TESTER_CODE", {}).trim();

    if (optionValue (arguments, "--root").isEmpty() || optionValue (arguments, "--key").isEmpty()
        || certificate.isEmpty() != key.isEmpty())
    {
        std::cerr << "usage: vorn-maker-server --root <site folder> --key <private key pem> [--host 127.0.0.1] [--port N] "
                     "[--hub-program <file>] [--tls-cert <pem> --tls-key <pem>]"
                  << std::endl;
        return 2;
    }

    // Termination signals are taken by one waiting thread rather than a handler, so stopping
    // the server happens in ordinary code. Blocked here, before any thread exists, they stay
    // blocked in every thread the server starts.
    const auto signals = terminationSignals();
    pthread_sigmask (SIG_BLOCK, &signals, nullptr);
    // A client that hangs up mid-reply must not end the server.
    std::signal (SIGPIPE, SIG_IGN);

    MakerServer server (options);
    if (const auto error = server.start(); error.isNotEmpty())
    {
        std::cerr << "vorn-maker-server: " << error << std::endl;
        return 1;
    }

    std::thread signalWaiter ([&server, signals] {
        int received = 0;
        sigwait (&signals, &received);
        server.stop();
    });

    std::cout << "listening on " << options.scheme() << "://" << options.host << ":" << server.getPort() << std::endl;
    server.run();

    // run() may also end on its own; wake the waiter so it can be joined.
    kill (getpid(), SIGTERM);
    signalWaiter.join();
    return 0;
}
