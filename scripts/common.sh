# Shared by ./run and ./check: packages, the build, and a private PostgreSQL.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pg_bin=/usr/lib/postgresql/15/bin
preset=${NIVAR_PRESET:-default}
build=$root/build
[ "$preset" = default ] || build=$root/build-$preset
jobs=${NIVAR_JOBS:-$(nproc)}

# The ODBC driver converts texts through the C library's character set. A locale that this machine lacks leaves it
# at ASCII, and then every text with an accent fails to convert; such a locale gives way to C.UTF-8.
if locale 2>&1 >/dev/null | grep -q .; then export LC_ALL=C.UTF-8; fi

# Under the sanitizers a finding stops the test with its stack; leaks inside the libraries are listed in the file.
if [ "$preset" = sanitize ]; then
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/sanitizer.supp:print_suppressions=0}
fi

# install_packages run|check
install_packages() {
    local last='$' wanted missing=() sudo=() package
    [ "$1" = check ] || last='/^\[check\]/'
    wanted=$(sed -n "1,${last}p" "$root/scripts/packages.txt" | grep -v '^[#[]')
    local installed
    installed=$(dpkg-query -W -f '${db:Status-Status} ${Package}\n')
    for package in $wanted; do
        grep -qxF "installed $package" <<<"$installed" || missing+=("$package")
    done
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
    fi
    quiet_driver_log
}

# The PostgreSQL driver's package lists it with its communication log on. A connection string's CommLog=0 covers
# the connection, but the driver still writes a psqlodbc_*.log to the temporary folder each time one closes, so
# the log is turned off in the driver's own sections of the machine's driver list. Nothing else there changes.
quiet_driver_log() {
    local list=/etc/odbcinst.ini
    [ -f "$list" ] || return 0
    local quiet
    quiet=$(awk '/^\[/ { driver = ($0 ~ /^\[PostgreSQL/) }
                 driver && /^[[:space:]]*CommLog[[:space:]]*=/ { sub(/=.*/, "=0") } { print }' "$list")
    [ "$quiet" = "$(cat "$list")" ] && return 0
    echo "Turning the PostgreSQL driver's communication log off in $list"
    printf '%s\n' "$quiet" | "${sudo[@]}" tee "$list" >/dev/null
}

# build_targets [TARGET...]
build_targets() {
    [ -f "$build/build.ninja" ] || cmake -S "$root" --preset "$preset" --log-level=WARNING >/dev/null
    local quiet=()
    [ -t 1 ] || quiet=(-- --quiet -k 4)
    cmake --build "$build" -j "$jobs" ${1:+--target "$@"} "${quiet[@]}"
}

# PostgreSQL refuses to run as root, so root's server runs as the account "postgres".
as_server_owner() {
    if [ "$(id -u)" = 0 ]; then (cd / && runuser -u postgres -- "$@"); else "$@"; fi
}

# start_server FOLDER [SETTING...]: creates the cluster if need be. It listens only on a socket in FOLDER,
# which nobody else can enter. Exports what psql and the data source "rt80" need to reach it.
start_server() {
    local folder=$1 setting options=
    shift
    mkdir -p "$folder"
    chmod 700 "$folder"
    [ "$(id -u)" != 0 ] || chown postgres "$folder"
    [ -f "$folder/data/PG_VERSION" ] ||
        as_server_owner "$pg_bin/initdb" -D "$folder/data" -U rt80 -A trust -E UTF8 --locale=C.UTF-8 \
            ${NIVAR_THROW_AWAY:+--no-sync} >/dev/null
    for setting in "listen_addresses=''" "unix_socket_directories='$folder'" jit=off "$@"; do
        options+=" -c $setting"
    done
    server_is_running "$folder" ||
        as_server_owner "$pg_bin/pg_ctl" start -w -s -D "$folder/data" -l "$folder/server.log" -o "$options"
    printf '[rt80]\nDriver=PostgreSQL Unicode\nServername=%s\nPort=5432\nDatabase=nivar\n' "$folder" >"$folder/odbc.ini"
    export ODBCINI=$folder/odbc.ini PGHOST=$folder PGPORT=5432 PGUSER=rt80
}

server_is_running() { as_server_owner "$pg_bin/pg_ctl" status -D "$1/data" >/dev/null 2>&1; }

# stop_server FOLDER [MODE]
stop_server() {
    ! server_is_running "$1" || as_server_owner "$pg_bin/pg_ctl" stop -w -s -m "${2:-fast}" -D "$1/data"
}

sql() { "$pg_bin/psql" -X -q -At -v ON_ERROR_STOP=1 "$@"; }

# create_sample DATABASE [--with-bills]: built under another name, so that an interrupted load is never taken for a
# company. The restaurant's bills are written by the program (write_sample_bills), which must be built for them.
create_sample() {
    sql -d postgres -c 'set client_min_messages = warning' -c "drop database if exists $1_loading" \
        -c "create database $1_loading"
    "$root/scripts/migrate" -d "$1_loading" >/dev/null
    # The sample's dates are relative to the server's day, read once in its one transaction. That day is kept as the
    # database's comment, so that whoever works on the sample later works on its day, not on the clock's.
    local day
    day=$(sql -d "$1_loading" -1 -f "$root/schema/sample/sample.sql" -c analyze -c 'select current_date' | tail -n 1)
    sql -d postgres -c "comment on database $1_loading is '$day'"
    [ "${2:-}" != --with-bills ] || write_sample_bills "$1_loading" --void yes
    sql -d postgres -c "alter database $1_loading rename to $1"
}

# write_sample_bills DATABASE [--void yes]: the restaurant's register with a few days of its bills, written through the
# program's bill builder, one of them voided when asked. The tests' company has neither: its tests count the shop's
# entries, loans and registers from the sample as it is.
write_sample_bills() {
    sql -d "$1" -1 -f "$root/schema/sample/restaurant_bills.sql" >/dev/null
    "$build/bin/nivar-sample-bills" --database "$@" >/dev/null
    sql -d "$1" -c analyze >/dev/null
}

# add_roles DATABASE: the workstations' working role and the logs' role, with their grants (schema/roles.sql).
working_role=nivar_caja
log_role=nivar_bitacora
add_roles() {
    sql -d "$1" -v worker=$working_role -v logger=$log_role -f "$root/schema/roles.sql" >/dev/null
}
