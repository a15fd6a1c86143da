#!/bin/sh
# Makes seed-database.enc: a database file as older versions wrote it, sealed by the
# openssl command itself under the default build settings (pages/buildSettings.ts).
# The records inside are sealed by openssl too: under the device passphrase of the
# stored identifier, under the fallback passphrase, and one plain from before encryption.
set -eu
cd "$(dirname "$0")"
seal() { printf '%s' "$1" | openssl enc -aes-256-cbc -md md5 -salt -a -A -pass "pass:$2" 2>/dev/null; }
DEVICE="ZQ-DUZOV4c4c4544004236108053b7c0"
FALLBACK="Zuvo-Duzov.Fallback-Store-2025"
DATABASE="Morvane-Persist-Db-2025-Z"
T1='{"ticket_number":"20250314-ZUVO-001","transaction_date":"2025-03-14T04:30:00.000Z","member_count":2,"member_price":100,"total_amount":200,"currency":"INR","payment_method":"cash","notes":null,"id":"0b6e7a52-1c3d-4e5f-8a9b-0c1d2e3f4a5b","total_persons":2,"created_at":"2025-03-14T04:30:00.100Z"}'
T2='{"ticket_number":"20250314-ZUVO-002","transaction_date":"2025-03-14T05:00:00.000Z","member_count":1,"member_price":100,"total_amount":100,"currency":"INR","payment_method":"upi","notes":null,"id":"1c7f8b63-2d4e-4f60-9bac-1d2e3f4a5b6c","total_persons":1,"created_at":"2025-03-14T05:00:00.100Z"}'
SETTINGS=$(seal 'ZQ1:{"header_title":"Fort Gate","member_price":80}' "$DEVICE")
TICKETS=$(seal "ZQ1:[$T2,$T1]" "$DEVICE")
SERIAL=$(seal 'ZQ1:2' "$DEVICE")
AUTH=$(seal 'ZQ1:{"username":"owner","password":"plain-old"}' "$FALLBACK")
COMMISSIONS='[{"person_name":"Ravi","phone":"9876543210","amount":50,"currency":"INR","date":"2025-03-14","notes":null,"id":"2d8a9c74-3e5f-4071-8cbd-2e3f4a5b6c7d","created_at":"2025-03-14T06:00:00.000Z"}]'
COMMISSIONS_JSON=$(printf '%s' "$COMMISSIONS" | sed 's/"/\\"/g')
SNAPSHOT="{\"zq__device_mid\":\"UBZODEIYWV1JHVtRS0lGTF5GAFVZUR5GB04HRU4JQkleXlcf\",\"zq_ticket_settings\":\"$SETTINGS\",\"zq_ticket_transactions\":\"$TICKETS\",\"zq_serial_20250314\":\"$SERIAL\",\"zq_commissions\":\"$COMMISSIONS_JSON\",\"zq_admin_auth\":\"$AUTH\",\"zq_backup_1741929000000\":\"$SETTINGS\"}"
seal "$SNAPSHOT" "$DATABASE" > seed-database.enc
