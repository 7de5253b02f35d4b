# Compiles the JUCE modules the Hub uses into one static library, `juce_static`, whose
# JUCE definitions are PUBLIC so every target of the project sees the same configuration.
# The sources come from tools/fetch-juce.sh, kept outside the clone.

set(VORN_JUCE_VERSION 8.0.6)

if(NOT VORN_JUCE_MODULES_DIR)
    foreach(candidate
            "$ENV{VORN_HUB_DEPS}/juce-${VORN_JUCE_VERSION}/modules"
            "/var/cache/vorn-audio-hub/juce-${VORN_JUCE_VERSION}/modules"
            "$ENV{HOME}/.cache/vorn-audio-hub/juce-${VORN_JUCE_VERSION}/modules")
        if(EXISTS "${candidate}/juce_core/juce_core.h")
            set(VORN_JUCE_MODULES_DIR "${candidate}")
            break()
        endif()
    endforeach()
endif()
set(VORN_JUCE_MODULES_DIR "${VORN_JUCE_MODULES_DIR}" CACHE PATH "Folder holding the JUCE ${VORN_JUCE_VERSION} modules")

if(NOT EXISTS "${VORN_JUCE_MODULES_DIR}/juce_core/juce_core.h")
    message(FATAL_ERROR "The JUCE ${VORN_JUCE_VERSION} modules were not found. Run tools/setup.sh first "
                        "(or set VORN_JUCE_MODULES_DIR).")
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(JUCE_SYSTEM_LIBS REQUIRED IMPORTED_TARGET freetype2 fontconfig zlib libpng)
# libjpeg's soname differs between distributions, so its decoder is carried in the program.
find_library(VORN_STATIC_LIBJPEG NAMES libjpeg.a REQUIRED)
find_package(Threads REQUIRED)

set(juce_modules juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_cryptography)
set(m "${VORN_JUCE_MODULES_DIR}")

add_library(juce_static STATIC
    ${m}/juce_core/juce_core.cpp
    ${m}/juce_core/juce_core_CompilationTime.cpp
    ${m}/juce_events/juce_events.cpp
    ${m}/juce_data_structures/juce_data_structures.cpp
    ${m}/juce_graphics/juce_graphics.cpp
    ${m}/juce_graphics/juce_graphics_Harfbuzz.cpp
    ${m}/juce_graphics/juce_graphics_Sheenbidi.c
    ${m}/juce_gui_basics/juce_gui_basics.cpp
    ${m}/juce_cryptography/juce_cryptography.cpp)

target_include_directories(juce_static SYSTEM PUBLIC "${m}")
target_compile_features(juce_static PUBLIC cxx_std_17)
set_target_properties(juce_static PROPERTIES POSITION_INDEPENDENT_CODE ON)

target_compile_definitions(juce_static PUBLIC
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STANDALONE_APPLICATION=1
    LINUX=1
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_DARK_SPLASH_SCREEN=0
    $<$<CONFIG:Debug>:DEBUG=1 _DEBUG=1>
    $<$<NOT:$<CONFIG:Debug>>:NDEBUG=1 _NDEBUG=1>)
foreach(module IN LISTS juce_modules)
    target_compile_definitions(juce_static PUBLIC JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()

# The modules are not ours: keep their warnings out of our builds.
target_compile_options(juce_static PRIVATE -w)

target_link_libraries(juce_static PUBLIC PkgConfig::JUCE_SYSTEM_LIBS "${VORN_STATIC_LIBJPEG}" Threads::Threads ${CMAKE_DL_LIBS} rt)

# The audio modules, for the demo's real VST3 plugins and the stand-in Studio that hosts
# them; built only for those. The same settings as juce_static, with VST3 hosting on. No
# plugin wrapper's settings are here: each plugin compiles the VST3 wrapper with its own.
add_library(juce_audio_static STATIC EXCLUDE_FROM_ALL
    ${m}/juce_gui_extra/juce_gui_extra.cpp
    ${m}/juce_audio_basics/juce_audio_basics.cpp
    ${m}/juce_audio_processors/juce_audio_processors.cpp)
target_link_libraries(juce_audio_static PUBLIC juce_static)
target_include_directories(juce_audio_static SYSTEM PUBLIC "${m}/juce_audio_processors/format_types/VST3_SDK")
target_compile_definitions(juce_audio_static PUBLIC
    JUCE_MODULE_AVAILABLE_juce_gui_extra=1
    JUCE_MODULE_AVAILABLE_juce_audio_basics=1
    JUCE_MODULE_AVAILABLE_juce_audio_processors=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_PLUGINHOST_LV2=0)
set_target_properties(juce_audio_static PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_compile_options(juce_audio_static PRIVATE -w)

