/*
 * Makes HubApplication the program's entry through JUCE's start macro.
 */
#include "app/HubApplication.h"

START_JUCE_APPLICATION (HubApplication)
