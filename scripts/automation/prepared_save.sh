# Sourced by the automation scripts: prepared_save FOLDER FIELD=VALUE… writes FOLDER/SaveData.json, a
# played game's record (level 1, stage 1, the day of $today checked, no time stamp: no offline reward)
# with the given fields replaced. $today is the local date as digits (20261231).
prepared_save() {
  prepared_save_folder=$1
  shift
  record="\"dieCount\":0,\"attackValue\":25,\"healthValue\":10,\"lv\":1,\"exp\":0,\"maxHp\":10,\"maxExp\":100,\
\"enemyLevel\":1,\"enemyHp\":100,\"enemyMaxHp\":100,\"prayBuffRemainTime\":0.0,\"prayAdTodayCount\":0,\
\"prayAdLastDate\":$today,\"lastOfflineTimeStamp\":0,\"dreamWeaveCount\":0,\"dreamCoin\":0,\"ornamentAtkLv\":0,\
\"ornamentSelfDmgLv\":0,\"ornamentCritLv\":0,\"hasUsedGiftCode\":false,\"expAddPercent\":0,\"musicVolume\":1.0,\
\"saveVersion\":1,\"unlockItemList\":[],\"skillLevelList\":[]"
  for pair in "$@"; do
    key=${pair%%=*}
    record=$(printf '%s' "$record" | sed "s/\"$key\":[^,]*/\"$key\":${pair#*=}/")
  done
  mkdir -p "$prepared_save_folder"
  printf '{"data":{%s}}' "$record" >"$prepared_save_folder/SaveData.json"
}
