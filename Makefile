# The two commands of the README, and the builds behind them.
BUILD      ?= build
JOBS       ?= $(shell nproc)
DATA_DIR   ?= $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/vordex
SECONDS    ?= 20
INPUTS     ?= 10000000
MINUTES    ?= 1

.PHONY: run test test-asan lint fuzz fuzz-deep soak build release release-tests package package-check deps clean \
	windows linux-sim test-windows package-windows package-windows-check

deps:
	@./scripts/install-deps

# The build of make test and make lint: our code's warnings are errors here.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORDEX_WERROR=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The game and its tools only: what a player runs, the soak drives and
# `cmake --install` installs.
release: deps
	cmake -S . -B $(BUILD)-release -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD)-release -j $(JOBS) --target vordex vordex-send vordex-sim vordex-records vordex_documents

# Every target, tests included, in Release with our warnings as errors, and
# the tests run: what the optimiser warns about or changes shows here (CI).
release-tests: deps
	cmake -S . -B $(BUILD)-release-tests -DCMAKE_BUILD_TYPE=Release -DVORDEX_WERROR=ON >/dev/null
	cmake --build $(BUILD)-release-tests -j $(JOBS)
	cd $(BUILD)-release-tests && ctest --output-on-failure -j $(JOBS)

run: release
	./scripts/run-game $(BUILD)-release "$(DATA_DIR)"

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite again, end-to-end tests included, built with ASan and UBSan.
test-asan: deps
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DVORDEX_SANITIZE=ON -DVORDEX_WERROR=ON >/dev/null
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# clang-tidy with the build's compile commands, the layering check, and the
# formatter's dry run.
lint: build
	JOBS=$(JOBS) ./scripts/lint $(BUILD)

# Every fuzz target for SECONDS each, all at once (libFuzzer with clang; corpus
# replay otherwise).
fuzz: deps
	./scripts/fuzz $(SECONDS)

# The five file and datagram readers' targets, all at once, until each has done INPUTS inputs; ends
# with "fuzz TARGET: N inputs, R per second, C edges" per target.
fuzz-deep: deps
	./scripts/fuzz --inputs $(INPUTS)

# The real window at the fastest level with random keys for MINUTES minutes.
soak: release
	./scripts/soak $(BUILD)-release $(MINUTES)

# The Debian package from the programs alone, for /usr (the game and its tools
# in /usr/games, as Debian keeps games), with all of Debian's hardening flags;
# the .deb lands in $(BUILD)-package.
package: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
package: deps
	cmake -S . -B $(BUILD)-package -DCMAKE_BUILD_TYPE=Release -DVORDEX_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" >/dev/null
	cmake --build $(BUILD)-package -j $(JOBS)
	rm -f $(BUILD)-package/vordex_*.deb
	cd $(BUILD)-package && cpack -G DEB

# lintian, the desktop entry and metainfo validators, and a start of the game
# from the package's desktop entry under Xvfb (scripts/package-check).
package-check: package
	./scripts/package-check $(BUILD)-package

# Windows, cross-built with mingw-w64 in $(BUILD)-windows: the portable
# libraries, the Win32 services, the four programs and the tests.
windows: deps
	cmake -S . -B $(BUILD)-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVORDEX_WERROR=ON \
	  -DCMAKE_BUILD_TYPE=Release -DVORDEX_LINUX_SIM=$(abspath $(BUILD))/tools/vordex-sim >/dev/null
	cmake --build $(BUILD)-windows -j $(JOBS)

# The Linux vordex-sim alone, in the build of make build (which CI's make test
# has made already): vordex-sim.exe is compared with it, and the Windows
# game's journals are replayed on it.
linux-sim: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORDEX_WERROR=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target vordex-sim

# The Windows build's tests under Wine, in a prefix inside the build directory;
# vordex-sim.exe is compared with the Linux vordex-sim, and the game is played
# under Wine on Xvfb.
test-windows: windows linux-sim
	./scripts/test-windows $(BUILD)-windows $(JOBS)

# vordex-VERSION-win64.zip in $(BUILD)-windows: the four programs stripped, the
# wave file, the players' README and the licence.
package-windows: windows
	cmake --build $(BUILD)-windows --target vordex_zip

# What the ZIP holds, exactly, and that each program imports only Windows' own DLLs.
package-windows-check: package-windows
	./scripts/package-windows-check $(BUILD)-windows

clean:
	rm -rf $(BUILD) $(BUILD)-release $(BUILD)-release-tests $(BUILD)-asan $(BUILD)-fuzz $(BUILD)-package $(BUILD)-windows
