# Run by ctest with -DBUILD_DIR=...: builds each layer probe and checks the
# outcome.
function(build_probe target)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(result ${result} PARENT_SCOPE)
    set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect_builds target)
    build_probe(${target})
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${target} should build:\n${output}")
    endif()
endfunction()

# Fails, and fails because the header is out of sight.
function(expect_missing_header target header)
    build_probe(${target})
    if(result EQUAL 0)
        message(FATAL_ERROR "${target} built: ${header} is visible against the direction of the layers")
    endif()
    if(NOT output MATCHES "${header}: No such file")
        message(FATAL_ERROR "${target} failed for another reason than ${header}:\n${output}")
    endif()
endfunction()

expect_builds(GeneratorIncludesAllLayers)
expect_missing_header(ModelIncludesSolver solver/Solver.h)
expect_missing_header(ModelIncludesGenerator generator/RandomSource.h)
expect_missing_header(SolverIncludesGenerator generator/RandomSource.h)
expect_missing_header(GeneratorIncludesCmdline cmdline/ArgParser.h)
if(SERVER_PROBES)
    expect_builds(ServerIncludesCmdline)
    expect_missing_header(ServerIncludesCli cli/PuzzleRating.h)
endif()
