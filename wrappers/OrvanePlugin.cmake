# The two deliverables (VST3 bundle and standalone program) and the shared-code
# library "Orvane" that both of them, the tests and the benchmarks link.

file (GLOB_RECURSE ORVANE_RESOURCE_FILES CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/resources/*.png"
    "${PROJECT_SOURCE_DIR}/resources/*.xml")

if (ORVANE_RESOURCE_FILES)
    juce_add_binary_data (OrvaneResources
        HEADER_NAME OrvaneBinaryData.h
        NAMESPACE BinaryData
        SOURCES ${ORVANE_RESOURCE_FILES})
    set_target_properties (OrvaneResources PROPERTIES POSITION_INDEPENDENT_CODE ON)

    # The framework regenerates the embedded data only when its list of files changes:
    # configuring again on any edit of a resource rewrites that list.
    set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORVANE_RESOURCE_FILES})
endif()

juce_add_plugin (Orvane
    PRODUCT_NAME "Orvane!"
    COMPANY_NAME "Tolvik Labs"
    COMPANY_WEBSITE "https://tolviklabs.example"
    COMPANY_EMAIL "support@tolviklabs.example"
    COMPANY_COPYRIGHT "Copyright 2026 Tolvik Labs"
    PLUGIN_MANUFACTURER_CODE Tlvk
    PLUGIN_CODE Orvn
    VERSION 1.0.3
    FORMATS VST3 Standalone
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx Spatial Modulation "Pitch Shift"
    COPY_PLUGIN_AFTER_BUILD FALSE)

file (GLOB_RECURSE ORVANE_SOURCES CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/source/*.cpp"
    "${PROJECT_SOURCE_DIR}/source/*.h")

target_sources (Orvane PRIVATE ${ORVANE_SOURCES})
target_include_directories (Orvane PUBLIC "${PROJECT_SOURCE_DIR}/source")

target_compile_definitions (Orvane
    PUBLIC
        JUCER_ENABLE_GPL_MODE=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_MODAL_LOOPS_PERMITTED=0
        "kVstVersionString=\"VST 3.7.11\"")

target_link_libraries (Orvane
    PRIVATE
        juce::juce_audio_utils
        juce::juce_dsp
        juce::juce_gui_extra
        PkgConfig::OrvaneSystemLibs
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

# Outside XML (host state, preset files) is read with expat, linked statically so that the
# plug-in needs no XML library on the user's machine; its symbols stay inside our binaries,
# so a host's own expat can neither replace it nor be replaced by it.
find_path (ORVANE_EXPAT_INCLUDE_DIR expat.h REQUIRED)
find_library (ORVANE_EXPAT_STATIC_LIBRARY NAMES libexpat.a REQUIRED)
target_include_directories (Orvane PRIVATE "${ORVANE_EXPAT_INCLUDE_DIR}")
target_compile_definitions (Orvane PRIVATE XML_STATIC)
target_link_libraries (Orvane PRIVATE "${ORVANE_EXPAT_STATIC_LIBRARY}")
target_link_options (Orvane INTERFACE "LINKER:--exclude-libs,libexpat.a")

if (TARGET OrvaneResources)
    target_link_libraries (Orvane PUBLIC OrvaneResources)
endif()

set_target_properties (Orvane PROPERTIES POSITION_INDEPENDENT_CODE ON)

# GCC 12 reports a false dangling-pointer warning inside the framework's listener lists.
target_compile_options (Orvane PUBLIC $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>)

# Sanitizer build: the framework modules compile inside this target, so they are
# instrumented too; PUBLIC carries the flags to the tests and benchmarks.
if (ORVANE_SANITIZE)
    set (ORVANE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -g)
    target_compile_options (Orvane PUBLIC ${ORVANE_SANITIZER_FLAGS})
    target_link_options (Orvane PUBLIC ${ORVANE_SANITIZER_FLAGS})
endif()
