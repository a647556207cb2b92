# Sourced by the durability scripts: sets `driver` to the durability driver,
# built in build-powercut unless DORVANE_POWER_CUT_DRIVER names one already
# built (in the bin/ folder of a build tree, beside its share/ folder). Needs
# `here`, the project's folder.
driver="${DORVANE_POWER_CUT_DRIVER:-}"
if [ -z "$driver" ]; then
  build="$here/build-powercut"
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVANE_BENCH=OFF >/dev/null
  cmake --build "$build" --target durability-driver -j"$(nproc)" >/dev/null
  driver="$build/bin/durability-driver"
fi
