#pragma once

#include "CatalogState.h"
#include "FaultSwitches.h"

/** One request to the server's control endpoint (POST /control/<name> with a JSON body),
    read into a value before anything changes. README.md lists them all. */
struct ControlRequest
{
    enum class Action
    {
        setFault,          // status, stall, drop, cut, redirect
        setSpeedLimit,     // slow
        ignoreRanges,      // whole
        clearFault,        // clear
        reportServed,      // served
        reset,             // reset
        replaceCatalog,    // catalog
        setSignatureMode,  // signature
        setDates,          // dates
        replayCatalog,     // replay
        publish,           // publish
        standInPackage,    // package
        setTokenLifetime,  // token-lifetime
        revokeRefresh,     // revoke
        setOpenToAll,      // shop
        setTester,         // tester
        settleOrder,       // order
        releaseHub         // hub-release
    };

    Action action = Action::reset;
    juce::String path;  // the fault's path or "prefix*"
    Fault fault;
    juce::MemoryBlock catalogBytes;
    CatalogState::SignatureMode signatureMode = CatalogState::SignatureMode::standard;
    CatalogState::Dates dates;
    int back = 1;  // how many signed catalogs back a replay goes
    juce::String productId;
    juce::String version;
    juce::MemoryBlock packageBytes;
    juce::String packageDigest;  // the digest the catalog names instead of the bytes' own; empty: theirs
    int seconds = 0;             // the access tokens' lifetime
    int bytesPerSecond = 0;      // a speed limit
    juce::String email;          // the account to revoke or make a tester
    juce::String orderId;
    bool flag = false;  // open to all; a tester; an order completed (else cancelled)

    bool isKnown = true;  // false: there is no control request of that name
    juce::String error;   // why the request can't be carried out; empty when it can

    /** Reads the request named name (the part after "/control/") with its body. */
    static ControlRequest parse (const juce::String& name, const juce::String& body);
};
