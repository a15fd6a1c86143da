// The host's command table (host/core/bridge/command_table.cpp): each command's name, the lane it
// runs on and its argument keys in call order. scripts/host-commands.sh writes this file
// from the table; change the table and run the script, never this file.

export const hostCommandTable = [
  {"name":"save_db","lane":"main","args":["data"]},
  {"name":"load_db","lane":"main","args":[]},
  {"name":"get_machine_id","lane":"main","args":[]},
  {"name":"get_data_path","lane":"main","args":[]},
  {"name":"get_data_paths","lane":"main","args":[]},
  {"name":"set_data_paths","lane":"main","args":["dbDir","backupDir"]},
  {"name":"pick_folder","lane":"main","args":[]},
  {"name":"save_backup_file","lane":"main","args":["filename","data"]},
  {"name":"list_backup_files","lane":"main","args":[]},
  {"name":"load_backup_file","lane":"main","args":["filename"]},
  {"name":"delete_backup_file","lane":"main","args":["filename"]},
  {"name":"save_report_file","lane":"main","args":["defaultName","dataB64","filterName","filterExt"]},
  {"name":"accept_default_paths","lane":"main","args":[]},
  {"name":"paths_configured","lane":"main","args":[]},
  {"name":"record_status","lane":"database","args":[]},
  {"name":"record_write","lane":"database","args":["batch"]},
  {"name":"record_read","lane":"database","args":["kind","id"]},
  {"name":"record_query","lane":"database","args":["kind","fromDay","toDay","cursor","limit"]},
  {"name":"record_count","lane":"database","args":["kind","fromDay","toDay"]},
  {"name":"record_backup","lane":"backup","args":[]},
  {"name":"check_backup_file","lane":"database","args":["filename","probeKinds"]},
  {"name":"restore_backup_file","lane":"database","args":["filename","kinds"]},
  {"name":"record_backup_keeping","lane":"database","args":["keep"]},
  {"name":"count_backup_rows","lane":"database","args":["filename","kind"]},
  {"name":"set_database_folder","lane":"database","args":["dbDir","backupDir","existing"]},
  {"name":"print_document","lane":"main","args":["kind","document","choose","lengthMm"]},
  {"name":"print_page","lane":"main","args":["kind","choose"]},
  {"name":"choose_printer","lane":"main","args":["kind"]},
  {"name":"get_printer","lane":"main","args":["kind"]},
  {"name":"data_key_status","lane":"database","args":[]},
  {"name":"data_key","lane":"database","args":[]},
  {"name":"data_key_recovery","lane":"database","args":[]},
  {"name":"data_key_recover","lane":"database","args":["recoveryKey"]}
] as const;
