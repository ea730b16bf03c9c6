# The two commands of the README, and the builds behind them.
BUILD      ?= build
JOBS       ?= $(shell nproc)
DATA_DIR   ?= $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/vordex

.PHONY: run test build release deps clean

deps:
	@./scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

release: deps
	cmake -S . -B $(BUILD)-release -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD)-release -j $(JOBS)

run: release
	./scripts/run-game $(BUILD)-release "$(DATA_DIR)"

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(BUILD)-release
